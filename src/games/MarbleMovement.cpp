/*
 * Moves a tray marble between three parents: the tray, the drag layer while it is held, and the
 * game's root once it is released. The pointer hooks forward to the mouse handlers, which reach
 * the game through MyPlateLearning::inst and leave the drop decision to it. GotoStart is the way
 * back and relies on StartPos and index, which the game must have set when dealing. A return
 * flight is a tween marked by returning_, and whatever interrupts it has to kill the tween and
 * clear the flag together.
 */
#include "games/MarbleMovement.h"

#include "games/MyPlateLearning.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

namespace Nomvale::Games {

namespace {

// Gives null for an unset reference, which lets callers skip the reparenting when the scene lacks
// that layer.
platform::GameObject* ObjectOf(const platform::Ref<platform::Transform>& t) { return t ? &t->gameObject() : nullptr; }

}  // namespace

void MarbleMovement::visitFields(platform::FieldVisitor& v) {
    v("canMove", canMove);
    v("index", index);
    v("foodIcon", foodIcon);
}

void MarbleMovement::OnDisabled() {
    // The flag is cleared by hand here, so IsReturning does not depend on the landing callback
    // being reached.
    if (returning_) {
        engine().tweens().Kill(transform());
        returning_ = false;
    }
    // A marble switched off waits in the tray (the game re-deals it from there); one that
    // goes inactive with the whole game stays where it is until the next deal.
    if (gameObject().activeSelf()) return;
    if (MyPlateLearning* game = MyPlateLearning::inst.get())
        if (platform::GameObject* tray = ObjectOf(game->Masking); tray && gameObject().parent() != tray)
            gameObject().setParent(tray);
}

void MarbleMovement::SetData(const MarbleAsset& asset, bool val) {
    marbleAsset = asset;
    if (platform::Image* icon = foodIcon.get()) icon->setSprite(val ? asset.foodIcon : asset.sprite);
    marbleIcon = asset.sprite;
}

void MarbleMovement::SetMaskable(bool on) {
    if (platform::Image* own = gameObject().getComponent<platform::Image>()) own->setMaskable(on);
    if (platform::Image* icon = foodIcon.get()) icon->setMaskable(on);
}

// The sibling index counts among the children of the current parent, so it is restored only after
// the marble is back under the tray. This returns it to the place it had when dealt.
void MarbleMovement::BackIntoTray() {
    if (MyPlateLearning* game = MyPlateLearning::inst.get())
        if (platform::GameObject* tray = ObjectOf(game->Masking)) gameObject().setParent(tray);
    gameObject().setSiblingIndex(index);
}

// Both paths make the marble draggable again and end any earlier flight first, so two tweens never
// compete for its position. The flight itself runs under whatever parent the marble has now; it
// rejoins the tray on landing.
void MarbleMovement::GotoStart(bool skipAnim) {
    SetMaskable(true);
    canMove = true;
    engine().tweens().Kill(transform());
    returning_ = false;
    if (skipAnim) {
        transform().setPosition(StartPos);
        BackIntoTray();
        return;
    }
    gameObject().setActive(true);
    returning_ = true;
    const platform::Ref<MarbleMovement> self(this);
    engine().tweens().Move(transform(), StartPos, kReturnSeconds).OnComplete([self] {
        MarbleMovement* m = self.get();
        if (!m) return;
        m->returning_ = false;
        platform::Log::Info("Reset");
        m->BackIntoTray();
        m->SetMaskable(true);
    });
}

void MarbleMovement::OnMouseDown() {
    if (!canMove) return;
    MyPlateLearning* game = MyPlateLearning::inst.get();
    if (!game) return;
    game->ClickDetected(true);
    game->StopHintInfo();
    // Caught in flight: it stays where the finger took it.
    engine().tweens().Kill(transform());
    returning_ = false;
    if (platform::GameObject* layer = ObjectOf(game->Drager)) {
        gameObject().setParent(layer);
        // Last among its siblings, it is drawn over anything else on the drag layer.
        gameObject().setAsLastSibling();
    }
    SetMaskable(false);
}

// The pointer goes from screen to the canvas rectangle's local plane and from there to world
// coordinates, with z held at 0. If the game, its canvas or the projection is not available, the
// marble stays where it was.
void MarbleMovement::OnMouseDrag(platform::Vec2 screen) {
    if (!canMove) return;
    MyPlateLearning* game = MyPlateLearning::inst.get();
    const platform::Canvas* canvas = game ? game->mycanvas.get() : nullptr;
    const platform::RectTransform* rect = canvas ? canvas->gameObject().rectTransform() : nullptr;
    if (!rect) return;
    const std::optional<platform::Vec2> local = platform::screenToRectLocal(*rect, screen);
    if (!local) return;
    const platform::Vec2 world = rect->transformPoint(*local);
    transform().setPosition({world.x, world.y, 0});
}

void MarbleMovement::OnMouseUp() {
    if (!canMove) return;
    MyPlateLearning* game = MyPlateLearning::inst.get();
    if (!game) {
        GotoStart(false);
        return;
    }
    // It leaves the drag layer before the game decides. The drop handler then calls GotoStart
    // whether the marble was caught or not, and that puts it back under the tray.
    gameObject().setParent(&game->gameObject());
    game->OnMarbleDropped(*this, marbleAsset.marbleInfo.type);
}

void MarbleMovement::OnPointerDown(const platform::PointerEvent&) { OnMouseDown(); }

void MarbleMovement::OnPointerDrag(const platform::PointerEvent& e) { OnMouseDrag(e.screenPosition); }

void MarbleMovement::OnPointerUp(const platform::PointerEvent&) { OnMouseUp(); }

// Accepts press, drag and release; a click adds nothing, since the release has already been
// handled.
bool MarbleMovement::takesPointer(platform::PointerHook hook) const { return hook != platform::PointerHook::Click; }

}  // namespace Nomvale::Games
