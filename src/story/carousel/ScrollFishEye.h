#pragma once
// A horizontal row of items in a scroll view that enlarges the item at the centre and,
// when the pointer is released, snaps the row back by whole item steps. It works on
// whatever children the scroll view's content holds; the centre of the view is the world
// origin and two item slots are kItemSlot layout units apart in the content.
//   Zoom   at every scroll change each item within kCentreDistance of the world origin
//          is tweened to full size, every other item to kShrunkScale.
//   Snap   (UO, also when the pointer was released in the frame of a scroll change) the
//          scroll bar moves down to the item step at or below its value and the content
//          glides to that item's slot. A drag let go while the row stood still changes no
//          scroll in that frame; it snaps on the next frame instead.
// With fewer than two items there are no steps: the controller does nothing and warns.
//
// Lifecycle: a scene behaviour; it listens to the scroll view's value changes from
// creation until destroyed. Units: canvas pixels; durations in seconds of game time.
// Editor fields: "scrollRect". `eventSystem` is the engine's pointer input, taken at
// creation; `content` and `data` are filled at creation.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Nomvale::UI {

class ScrollFishEye : public platform::Behaviour {
public:
    static constexpr float kItemSlot = 430.0f;
    static constexpr float kCentreDistance = 1.0f;
    static constexpr float kShrunkScale = 0.8f;
    static constexpr float kZoomSeconds = 0.1f;
    static constexpr float kSnapSeconds = 0.1f;

    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Input* eventSystem = nullptr;
    platform::Ref<platform::RectTransform> content;
    platform::PointerEvent data;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;

    void OnValueChanged(platform::Vec2 pos);
    void UO(const platform::PointerEvent& eventData);

private:
    // Two items or more; otherwise warns (once until there are enough again).
    bool EnoughItems();
    void OnEndDrag() { releasePending_ = true; }
    void ScrollEnd();
    bool subscribed_ = false;
    bool releasePending_ = false;  // a drag ended and no scroll change has snapped it yet
    bool warnedFewItems_ = false;
};

}  // namespace Nomvale::UI
