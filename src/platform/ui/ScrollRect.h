#pragma once
// A scroll view: a content rectangle moved inside a viewport (the viewport field, else
// this object's own rectangle) by dragging, horizontally and/or vertically.
//   Dragging    starts once the pointer passes the drag threshold; from then the content
//               follows the pointer as it moved since the press. Beyond the content's edges it gives way less and less
//               (Elastic), stops (Clamped) or goes on freely (Unrestricted).
//   Inertia     after a drag the content goes on at its velocity, which decays by
//               decelerationRate (the part kept after one second; 0.135 by default).
//               Without inertia it stops when released.
//   Elasticity  content pulled beyond an edge springs back within about `elasticity`
//               seconds (Elastic).
// Velocity is in canvas pixels per second of real time (the view scrolls while the game
// time scale is 0) and can be read and set (a fling). The normalized position is 0..1 per
// axis: 0 shows the left or bottom end of the content, 1 the right or top end. Scroll
// bars show it and, when one is moved or its value set, move the content, while this
// component is enabled (a disabled scroll view neither drags nor follows its bars).
// Setting the normalized position (directly or through a bar) ends a fling on that axis.
// Content smaller than the view stays pinned at the side its pivot names.
//
// Events: onValueChanged(normalized position) in any frame the content moved or it or
// the view changed size; onBeginDrag and onEndDrag around a drag. The UiSystem moves
// the content in afterUpdate, after the layout of that frame.
// Editor fields: content, viewport, horizontal, vertical, movementType, elasticity,
// inertia, decelerationRate, horizontalScrollbar, verticalScrollbar.

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
public:
    void visitFields(FieldVisitor& v) override;

    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* content) { content_ = content; }
    // The viewport, else this object's rectangle.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void setMovementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void setElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(float rate) { decelerationRate_ = rate; }

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const { return {normalizedPosition(0), normalizedPosition(1)}; }
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition(0); }
    void setHorizontalNormalizedPosition(float value) { setNormalizedPosition(0, value); }
    float verticalNormalizedPosition() const { return normalizedPosition(1); }
    void setVerticalNormalizedPosition(float value) { setNormalizedPosition(1, value); }

    Scrollbar* horizontalScrollbar() const { return horizontalBar_.get(); }
    void setHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* verticalScrollbar() const { return verticalBar_.get(); }
    void setVerticalScrollbar(Scrollbar* bar);

    Event<Vec2>& onValueChanged() { return onValueChanged_; }
    Event<>& onBeginDrag() { return onBeginDrag_; }
    Event<>& onEndDrag() { return onEndDrag_; }

    // A drag as the pointer gives it (positions in canvas space; beginDrag starts from the
    // event's pressPosition); endDrag does nothing when no drag is going on.
    void beginDrag(const PointerEvent& e);
    void drag(const PointerEvent& e);
    void endDrag();

    // One frame of movement after `seconds` of real time (called by the UiSystem).
    void lateUpdate(float seconds);

    bool takesPointer(PointerHook hook) const override { return hook == PointerHook::Drag; }
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool axisOn(int axis) const { return axis == 0 ? horizontal_ : vertical_; }
    float normalizedPosition(int axis) const;
    void setNormalizedPosition(int axis, float value);
    // Content bounds in the view's space, grown to the view's size where smaller.
    Rect contentBounds() const;
    Rect viewBounds() const;
    // The correction (view space) that brings content moved by `delta` back within bounds.
    Vec2 offsetFor(Vec2 delta, const Rect& content, const Rect& view) const;
    // Vectors between the view's space and the content's anchored-position space.
    Vec2 viewToAnchored(Vec2 v) const;
    Vec2 anchoredToView(Vec2 v) const;
    void syncBars();
    void rememberState();
    void listenToBars(bool on);
    void onHorizontalBar(float value);
    void onVerticalBar(float value);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Ref<Scrollbar> horizontalBar_;
    Ref<Scrollbar> verticalBar_;
    Ref<Scrollbar> listenedHorizontal_;
    Ref<Scrollbar> listenedVertical_;

    Event<Vec2> onValueChanged_;
    Event<> onBeginDrag_;
    Event<> onEndDrag_;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_;  // view space
    Vec2 contentStart_;  // anchored position
    Vec2 previousPosition_;
    Rect previousContent_;
    Rect previousView_;
};

}  // namespace platform
