#pragma once
// A scroll bar: a value 0..1 shown by the position of a handle inside its sliding area
// (the handle's parent), and a size 0..1, the handle's share of that area. Dragging on
// the bar moves the value with the pointer. A ScrollRect keeps its bars in step with its
// content and moves the content when a bar's value is set (while the ScrollRect is
// enabled).
//
// Direction: LeftToRight and BottomToTop put value 0 at the left or bottom end;
// RightToLeft and TopToBottom reverse that. The handle is placed through its anchors,
// spanning the bar across the other axis.
//
// Editor fields: direction, value, size, handleRect.

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Component, public PointerHandler {
public:
    void visitFields(FieldVisitor& v) override;

    float value() const { return value_; }
    // Clamps to 0..1; raises onValueChanged when the value changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float size() const { return size_; }
    void setSize(float size);
    ScrollbarDirection direction() const { return direction_; }
    void setDirection(ScrollbarDirection d);
    bool horizontal() const {
        return direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft;
    }
    RectTransform* handleRect() const { return handle_.get(); }
    void setHandleRect(RectTransform* handle);

    Event<float>& onValueChanged() { return onValueChanged_; }

    bool takesPointer(PointerHook hook) const override {
        return hook == PointerHook::Down || hook == PointerHook::Drag;
    }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnCreated() override;

private:
    void placeHandle();
    // The handle's parent, else the bar itself.
    const RectTransform* slidingArea() const;
    // Length in pixels of the track the handle moves along, in the bar's own space.
    float travel() const;
    float along(Vec2 canvasPoint) const;

    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    float value_ = 0;
    float size_ = 0.2f;
    Ref<RectTransform> handle_;
    Event<float> onValueChanged_;
    float dragStartValue_ = 0;
    float dragStartAlong_ = 0;
};

}  // namespace platform
