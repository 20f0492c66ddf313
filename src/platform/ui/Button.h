#pragma once
// A pressable interface control. A click (press and release on the button without
// dragging past the drag threshold, see PointerDispatcher.h) runs the onClick handlers in
// the order they were added; a handler that throws is logged and the rest still run
// (ClickEvent.h). A button that is not interactable, disabled or inactive ignores clicks.
//
// Feedback: while not interactable, the target graphic (the Graphic on the button's
// object unless set) is tinted by multiplying its colour with disabledColor; the colour
// it had is restored when the button becomes interactable again. With pressScale other
// than 1, the button's scale is multiplied by it while pressed.
//
// Editor fields: interactable, targetGraphic, disabledColor, pressScale, and
// onClickCalls (authored calls, PersistentCall.h, run after the code's handlers).

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/PersistentCall.h"
#include "platform/ui/ClickEvent.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    void visitFields(FieldVisitor& v) override;

    ClickEvent& onClick() { return onClick_; }

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // The graphic the disabled tint applies to.
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    Color disabledColor() const { return disabledColor_; }
    void setDisabledColor(Color c);
    float pressScale() const { return pressScale_; }
    void setPressScale(float s) { pressScale_ = s > 0 ? s : 1; }
    bool isPressed() const { return pressed_; }

    // What a completed click does: runs the handlers if the button is interactable and
    // active and enabled; false when it ignored the click.
    bool click();

    bool takesPointer(PointerHook hook) const override { return hook != PointerHook::Drag; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void applyTint();
    void removeTint();
    void liftPress();

    ClickEvent onClick_;
    std::vector<PersistentCall> onClickCalls_;
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    float pressScale_ = 1;
    bool pressed_ = false;
    float appliedScale_ = 1;
    bool tinted_ = false;
    Color untinted_;
    Ref<Graphic> tintedGraphic_;
};

}  // namespace platform
