#pragma once
// A food marble in the plate game's tray that the child drags onto the plate. It only
// follows the pointer and goes back to its slot; on release it hands the decision to the
// game (MyPlateLearning::inst), which places it on a plate section or sends it back.
//
// Press: the game's hint and delayed introduction are cancelled, the marble moves under
// the drag layer (Drager, above plate and tray) and its pictures stop being clipped by the
// tray's mask. Drag: its centre sits under the pointer, in the canvas plane. Release: it
// moves under the game's root and the game's drop handler decides. The collider path and
// the interface path of the pointer both arrive at the three hooks below (the engine's
// dispatcher delivers both), and each calls its handler; all three do nothing while
// canMove is false.
//
// GotoStart(true) puts it back in its slot at once; GotoStart(false) flies it back over
// kReturnSeconds (default easing) and reparents it into the tray when it lands. It keeps
// reacting to the pointer while flying. Becoming inactive, it moves under the tray.
//
// Object layout: an Image (its own picture, the asset's marble picture) with this
// behaviour, and a child Image, foodIcon. Positions are world positions of the canvas
// (canvas pixels); StartPos is recorded by the game once the tray is laid out.

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "story/content/MarbleAsset.h"

namespace platform {
class Image;
}

namespace Nomvale::Games {

class MarbleMovement : public platform::Behaviour, public platform::PointerHandler {
public:
    static constexpr float kReturnSeconds = 0.5f;

    MarbleAsset marbleAsset;
    platform::Vec3 StartPos{};
    bool canMove = true;
    int index = 0;
    platform::Ref<platform::Image> foodIcon;
    const platform::Sprite* marbleIcon = nullptr;

    void visitFields(platform::FieldVisitor& v) override;
    void OnDisabled() override;

    // Takes `asset`: shows its food icon in foodIcon when `val` (balanced-meal mode), its
    // marble picture otherwise; keeps the marble picture in marbleIcon.
    void SetData(const MarbleAsset& asset, bool val);
    void GotoStart(bool skipAnim);

    // The three handlers, for the collider's and the interface's pointer events alike.
    void OnMouseDown();
    void OnMouseDrag(platform::Vec2 screen);
    void OnMouseUp();

    void OnPointerDown(const platform::PointerEvent& e) override;
    void OnPointerDrag(const platform::PointerEvent& e) override;
    void OnPointerUp(const platform::PointerEvent& e) override;
    bool takesPointer(platform::PointerHook hook) const override;

    // Whether the return flight is under way.
    bool IsReturning() const { return returning_; }

private:
    void SetMaskable(bool on);
    void BackIntoTray();
    bool returning_ = false;
};

}  // namespace Nomvale::Games
