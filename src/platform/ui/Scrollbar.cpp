/*
 * Keeps a value and a handle share between 0 and 1 and turns them into the handle's anchors, and
 * turns pointer movement back into a value. The setters store their input and then place the
 * handle again, so the picture follows the state without a per-frame update. A drag needs the
 * press first, because the press records the value and pointer position from which later movement
 * is measured.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>

#include "platform/input/PointerEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"

template <>
struct platform::EnumNames<platform::ScrollbarDirection> {
    static constexpr EnumEntry entries[] = {
        {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
};

namespace platform {
namespace {

bool reversed(ScrollbarDirection d) {
    return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}

}  // namespace

void Scrollbar::visitFields(FieldVisitor& v) {
    v("direction", direction_);
    float value = value_;
    v("value", value);
    v("size", size_);
    v("handleRect", handle_);
    // Clamped before the value is applied, since setValueWithoutNotify places the handle from
    // size_. Loading fields raises no event.
    size_ = std::clamp(size_, 0.0f, 1.0f);
    setValueWithoutNotify(value);
}

void Scrollbar::OnCreated() { placeHandle(); }

void Scrollbar::setValue(float value) {
    const float before = value_;
    setValueWithoutNotify(value);
    // Compares after clamping, so setting 1.5 on a bar already at 1 raises nothing.
    if (value_ != before) onValueChanged_.Raise(value_);
}

void Scrollbar::setValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    placeHandle();
}

void Scrollbar::setSize(float size) {
    size_ = std::clamp(size, 0.0f, 1.0f);
    placeHandle();
}

void Scrollbar::setDirection(ScrollbarDirection d) {
    direction_ = d;
    placeHandle();
}

void Scrollbar::setHandleRect(RectTransform* handle) {
    handle_ = handle;
    placeHandle();
}

void Scrollbar::placeHandle() {
    RectTransform* h = handle_.get();
    if (!h) return;
    // The handle's low edge runs over the share it doesn't cover. With value 0.25 and size 0.2 the
    // anchors are 0.2 to 0.4; reversed, v is 0.75 and they are 0.6 to 0.8.
    const float v = reversed(direction_) ? 1 - value_ : value_;
    const float lo = v * (1 - size_);
    const float hi = lo + size_;
    if (horizontal())
        h->setAnchors({lo, 0}, {hi, 1});
    else
        h->setAnchors({0, lo}, {1, hi});
}

const RectTransform* Scrollbar::slidingArea() const {
    if (const RectTransform* h = handle_.get(); h && h->gameObject().parent())
        if (const RectTransform* area = h->gameObject().parent()->rectTransform()) return area;
    return gameObject().rectTransform();
}

float Scrollbar::travel() const {
    const RectTransform* area = slidingArea();
    if (!area) return 0;
    const Vec2 s = area->size();
    return (horizontal() ? s.x : s.y) * (1 - size_);
}

float Scrollbar::along(Vec2 canvasPoint) const {
    const RectTransform* area = slidingArea();
    const Vec2 local = area ? area->inverseTransformPoint(canvasPoint) : canvasPoint;
    return horizontal() ? local.x : local.y;
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    dragStartValue_ = value_;
    dragStartAlong_ = along(e.position);
}

void Scrollbar::OnPointerDrag(const PointerEvent& e) {
    const float t = travel();
    // A handle that fills its area (size 1) has no travel, so this also avoids dividing by zero.
    if (t <= 0) return;
    const float moved = (along(e.position) - dragStartAlong_) / t;
    // Measured from the press rather than the last event, so clamping at an end loses no pointer
    // movement. On a 200 pixel area with size 0.2 the travel is 160, and moving 40 adds 0.25.
    setValue(dragStartValue_ + (reversed(direction_) ? -moved : moved));
}

}  // namespace platform
