/*
 * Keeps a button's clicks, press scaling and disabled tint in step with its state. Pointer events
 * and the setters lead to a few private steps: applyTint and removeTint form one pair,
 * OnPointerDown and liftPress the other. Each pair remembers what it changed, so that undoing it
 * does not depend on settings altered in between.
 */
#include "platform/ui/Button.h"

#include "platform/render/Graphic.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PersistentCall.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {
namespace {

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void Button::visitFields(FieldVisitor& v) {
    bool interactable = interactable_;
    v("interactable", interactable);
    v("targetGraphic", targetGraphic_);
    v("disabledColor", disabledColor_);
    v("pressScale", pressScale_);
    v("onClickCalls", onClickCalls_);
    // Goes through the setter, after the other fields are read, so that a press is lifted and the
    // tint is brought up to date.
    setInteractable(interactable);
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Button::setTargetGraphic(Graphic* graphic) {
    // The old graphic must get its colour back before the target changes; applyTint then tints the
    // new one if the button is still not interactable.
    removeTint();
    targetGraphic_ = graphic;
    applyTint();
}

void Button::setDisabledColor(Color c) {
    // Without this, applyTint would return early on tinted_ and the new colour would not show.
    removeTint();
    disabledColor_ = c;
    applyTint();
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    if (!on) liftPress();
    applyTint();
}

void Button::applyTint() {
    if (!isCreated()) return;  // fields are still being loaded; OnEnabled applies it
    if (interactable_) {
        removeTint();
        return;
    }
    // A second pass would store the tinted colour as untinted_ and multiply again: 0.78 would
    // become about 0.61.
    if (tinted_) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    untinted_ = g->color();
    g->setColor(multiply(untinted_, disabledColor_));
    tintedGraphic_ = g;
    tinted_ = true;
}

void Button::removeTint() {
    if (!tinted_) return;
    // Uses the graphic that was actually tinted, since targetGraphic() may by now give another
    // one.
    if (Graphic* g = tintedGraphic_.get()) g->setColor(untinted_);
    tintedGraphic_ = nullptr;
    tinted_ = false;
}

bool Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    onClick_.Invoke(gameObject().toString());
    invokeAll(onClickCalls_);
    return true;
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable_ || pressed_) return;
    pressed_ = true;
    // Remembered so that the release undoes this factor even if pressScale_ changes during the
    // press.
    appliedScale_ = pressScale_;
    if (appliedScale_ != 1) transform().setLocalScale(transform().localScale() * appliedScale_);
}

void Button::OnPointerUp(const PointerEvent&) { liftPress(); }

void Button::OnPointerClick(const PointerEvent&) { click(); }

void Button::OnEnabled() { applyTint(); }

void Button::OnDisabled() { liftPress(); }

// Reached from release, disabling and loss of interactability; pressed_ lets only the first of
// them act. Dividing the factor out, instead of restoring a saved scale, keeps scale changes made
// during the press.
void Button::liftPress() {
    if (!pressed_) return;
    pressed_ = false;
    if (appliedScale_ != 1) transform().setLocalScale(transform().localScale() * (1 / appliedScale_));
}

}  // namespace platform
