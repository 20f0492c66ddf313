/*
 * Moves a content rectangle behind a viewport by drag, fling, spring or scrollbar. The pointer
 * hooks start and follow a drag, and lateUpdate moves the content once it is let go. Bounds and
 * limits are measured in the viewport's space but the content moves in anchored units, so
 * viewToAnchored and anchoredToView must convert each vector that crosses over. lateUpdate also
 * compares position and bounds with those kept by rememberState, so a move made anywhere is
 * noticed there, shown on the bars and raised through onValueChanged_.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiSystem.h"

template <>
struct platform::EnumNames<platform::MovementType> {
    static constexpr EnumEntry entries[] = {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}};
};

namespace platform {
namespace {

// Axis 0 is x and any other value y. This overload returns a reference so that loops over the axes
// can write to the component.
float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring towards `target` over roughly `smoothTime` seconds; updates
// `speed` (units per second) and never overshoots.
float springTowards(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps an elasticity of zero from dividing by zero; the spring then arrives almost at once.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2 / smoothTime;
    const float decay = std::exp(-omega * dt);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step passed the target from either side; the result then stops on it with no
    // speed left to swing back.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = 0;
    }
    return result;
}

// How far content dragged `overshoot` beyond an edge shows beyond it, for a view
// `viewSize` long: nearly all of a small pull, never more than the view's length.
float rubberBand(float overshoot, float viewSize) {
    if (viewSize <= 0) return 0;
    // The fraction nears 1 as the pull grows but does not reach it: in a view 400 long, a pull of
    // 100 shows about 48 and one of 1000 about 232.
    const float magnitude = (1 - 1 / (std::abs(overshoot) * 0.55f / viewSize + 1)) * viewSize;
    return overshoot < 0 ? -magnitude : magnitude;
}

}  // namespace

void ScrollRect::visitFields(FieldVisitor& v) {
    v("content", content_);
    v("viewport", viewport_);
    v("horizontal", horizontal_);
    v("vertical", vertical_);
    v("movementType", movementType_);
    v("elasticity", elasticity_);
    v("inertia", inertia_);
    v("decelerationRate", decelerationRate_);
    v("horizontalScrollbar", horizontalBar_);
    v("verticalScrollbar", verticalBar_);
    // The visitor may have replaced the bar references, so the handlers are taken off the old bars
    // and put on the new ones. While inactive, OnEnabled does this later.
    if (isActiveAndEnabled()) {
        listenToBars(false);
        listenToBars(true);
    }
}

// Without a viewport of its own, the object's own rectangle is the view.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return gameObject().rectTransform();
}

void ScrollRect::setHorizontalScrollbar(Scrollbar* bar) {
    // While inactive only the reference is stored; OnEnabled subscribes and syncs.
    const bool listening = isActiveAndEnabled();
    if (listening) listenToBars(false);
    horizontalBar_ = bar;
    if (listening) {
        listenToBars(true);
        syncBars();
    }
}

void ScrollRect::setVerticalScrollbar(Scrollbar* bar) {
    const bool listening = isActiveAndEnabled();
    if (listening) listenToBars(false);
    verticalBar_ = bar;
    if (listening) {
        listenToBars(true);
        syncBars();
    }
}

void ScrollRect::listenToBars(bool on) {
    if (on) {
        if (Scrollbar* h = horizontalBar_.get()) h->onValueChanged().Add(this, &ScrollRect::onHorizontalBar);
        if (Scrollbar* v = verticalBar_.get()) v->onValueChanged().Add(this, &ScrollRect::onVerticalBar);
        // Remembers which bars hold the handlers. By the time they are removed, horizontalBar_ and
        // verticalBar_ may already name others, so removal goes through these. Call with false
        // before true, or the record of the earlier bars is lost.
        listenedHorizontal_ = horizontalBar_;
        listenedVertical_ = verticalBar_;
    } else {
        if (Scrollbar* h = listenedHorizontal_.get()) h->onValueChanged().Remove(this, &ScrollRect::onHorizontalBar);
        if (Scrollbar* v = listenedVertical_.get()) v->onValueChanged().Remove(this, &ScrollRect::onVerticalBar);
        listenedHorizontal_ = nullptr;
        listenedVertical_ = nullptr;
    }
}

// Moves the content only. lateUpdate then sees the change and sets the bars without notifying, so
// bar and content do not call each other in a loop.
void ScrollRect::onHorizontalBar(float value) { setNormalizedPosition(0, value); }
void ScrollRect::onVerticalBar(float value) { setNormalizedPosition(1, value); }

void ScrollRect::OnEnabled() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->add(*this);
    listenToBars(true);
    syncBars();  // bars moved while this was off show the content's place again
    // Takes the present state as the starting point, so enabling is not itself reported as a
    // change and no old position enters the drag speed.
    rememberState();
}

void ScrollRect::OnDisabled() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->remove(*this);
    listenToBars(false);
    dragging_ = false;
    // Keeps a fling that was cut off from going on when the component is enabled again.
    velocity_ = {};
}

Rect ScrollRect::viewBounds() const {
    const RectTransform* view = viewport();
    return view ? view->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    const RectTransform* c = content_.get();
    const RectTransform* view = viewport();
    if (!c || !view) return {};
    Vec2 corners[4];
    c->worldCorners(corners);
    const Affine2 toView = view->worldToLocal();
    // All four corners are converted and boxed, because the content may be turned or scaled
    // relative to the view.
    Vec2 lo = toView.apply(corners[0]), hi = lo;
    for (const Vec2& corner : corners) {
        const Vec2 p = toView.apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Smaller than the view: grown around the content's pivot, so it stays pinned.
    const Rect vb = view->rect();
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // Content 300 high in a 400 view has an excess of 100: with pivot y 1 it all goes below,
        // with 0.5 it is split 50 and 50. The bounds are thus no smaller than the view, which
        // offsetFor relies on.
        const float excess = at(vb.size(), axis) - (at(hi, axis) - at(lo, axis));
        if (excess <= 0) continue;
        at(lo, axis) -= excess * at(pivot, axis);
        at(hi, axis) += excess * (1 - at(pivot, axis));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Returns the correction that, added to delta, leaves no gap between the content's edges and the
// view's. With a view from 0 to 400 and content from 0 to 1000, a delta of 50 gives -50 and one of
// -650 gives 50. As the content is at least as long as the view, only one edge can show a gap.
// Axes switched off get no correction.
Vec2 ScrollRect::offsetFor(Vec2 delta, const Rect& content, const Rect& view) const {
    Vec2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!axisOn(axis)) continue;
        const float lo = at(content.min(), axis) + at(delta, axis);
        const float hi = at(content.max(), axis) + at(delta, axis);
        if (lo > at(view.min(), axis))
            at(offset, axis) = at(view.min(), axis) - lo;
        else if (hi < at(view.max(), axis))
            at(offset, axis) = at(view.max(), axis) - hi;
    }
    return offset;
}

// Converts a displacement, not a point, hence applyVector. The content's parent may have a scale
// other than the view's, and anchored positions are in the parent's units.
Vec2 ScrollRect::viewToAnchored(Vec2 v) const {
    const RectTransform* view = viewport();
    const RectTransform* c = content_.get();
    if (!view || !c) return v;
    const Vec2 world = view->localToWorld().applyVector(v);
    const Transform* parent = c->parent();
    return parent ? parent->worldToLocal().applyVector(world) : world;
}

Vec2 ScrollRect::anchoredToView(Vec2 v) const {
    const RectTransform* view = viewport();
    const RectTransform* c = content_.get();
    if (!view || !c) return v;
    const Transform* parent = c->parent();
    const Vec2 world = parent ? parent->localToWorld().applyVector(v) : v;
    return view->worldToLocal().applyVector(world);
}

float ScrollRect::normalizedPosition(int axis) const {
    const Rect cb = contentBounds();
    const Rect vb = viewBounds();
    const float hidden = at(cb.size(), axis) - at(vb.size(), axis);
    // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
    if (hidden <= 1e-3f) return at(vb.min(), axis) > at(cb.min(), axis) + 1e-3f ? 1.0f : 0.0f;
    // 0 means the min edges meet, 1 the max edges. A view from 0 to 400 over content from -150 to
    // 850 hides 600 and gives 150 / 600 = 0.25.
    return (at(vb.min(), axis) - at(cb.min(), axis)) / hidden;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setNormalizedPosition(0, p.x);
    // The second call measures the bounds again, after the first has moved the content.
    setNormalizedPosition(1, p.y);
}

void ScrollRect::setNormalizedPosition(int axis, float value) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Rect cb = contentBounds();
    const Rect vb = viewBounds();
    const float hidden = at(cb.size(), axis) - at(vb.size(), axis);
    if (hidden <= 0) return;
    Vec2 delta;
    // The inverse of normalizedPosition: with 600 hidden and the view starting at 0, a value of
    // 0.25 asks for a content min of -150, and delta is the way there. The value is not clamped
    // here.
    at(delta, axis) = at(vb.min(), axis) - value * hidden - at(cb.min(), axis);
    // Tiny differences are dropped, and then a fling is left running too.
    if (std::abs(at(delta, axis)) <= 0.01f) return;
    c->setAnchoredPosition(c->anchoredPosition() + viewToAnchored(delta));
    at(velocity_, axis) = 0;  // placed: a fling on this axis ends here
}

void ScrollRect::OnPointerDrag(const PointerEvent& e) {
    if (!e.dragging) return;  // within the drag threshold: a tap, maybe on a button inside
    // The drag starts with the first event beyond the threshold, not with the press. Without
    // content beginDrag leaves dragging_ off and drag does nothing.
    if (!dragging_) beginDrag(e);
    drag(e);
}

void ScrollRect::OnPointerUp(const PointerEvent&) { endDrag(); }

void ScrollRect::beginDrag(const PointerEvent& e) {
    const RectTransform* c = content_.get();
    const RectTransform* view = viewport();
    if (!c || !view) return;
    dragging_ = true;
    // Catching moving content stops its fling.
    velocity_ = {};
    // From the press, so the content keeps under the finger past the drag threshold.
    pointerStart_ = view->inverseTransformPoint(e.pressPosition);
    contentStart_ = c->anchoredPosition();
    onBeginDrag_.Raise();
}

void ScrollRect::drag(const PointerEvent& e) {
    RectTransform* c = content_.get();
    const RectTransform* view = viewport();
    if (!dragging_ || !c || !view) return;
    const Vec2 current = c->anchoredPosition();
    // Worked out from the start of the drag, not added up event by event, so after a pull past an
    // edge the content still matches the finger on the way back.
    Vec2 position = contentStart_ + viewToAnchored(view->inverseTransformPoint(e.position) - pointerStart_);
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    // contentBounds describes the content where it is now, so the delta passed is the step from
    // current, not from the start.
    const Vec2 offset = viewToAnchored(offsetFor(anchoredToView(position - current), contentBounds(), viewBounds()));
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Vec2 viewSize = viewToAnchored(viewBounds().size());
        // offset has already put the content back on the edge and points inwards, so subtracting
        // moves it out again by the damped amount. Pulled 100 too far in a 400 view, offset is
        // -100 and the content ends about 48 past the edge.
        for (int axis = 0; axis < 2; ++axis)
            if (at(offset, axis) != 0) at(position, axis) -= rubberBand(at(offset, axis), std::abs(at(viewSize, axis)));
    }
    c->setAnchoredPosition(position);
}

void ScrollRect::endDrag() {
    // An Up also arrives after a plain tap; onEndDrag_ is raised only if a drag had begun.
    // velocity_ is kept, and lateUpdate turns it into the fling.
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag_.Raise();
}

void ScrollRect::lateUpdate(float dt) {
    RectTransform* c = content_.get();
    if (!c || !viewport()) return;
    const Vec2 anchored = c->anchoredPosition();
    // At zero dt nothing moves and the division by dt below is avoided, but changes made elsewhere
    // are still reported at the end.
    if (dt > 0) {
        const Rect cb = contentBounds();
        const Rect vb = viewBounds();
        const Vec2 offset = viewToAnchored(offsetFor({}, cb, vb));
        if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
            Vec2 position = anchored;
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = at(velocity_, axis);
                if (axisOn(axis) && movementType_ == MovementType::Elastic && at(offset, axis) != 0) {
                    // Beyond an edge the spring takes over from inertia and uses up the fling's
                    // speed, so a fast fling runs past the edge and eases back.
                    at(position, axis) = springTowards(at(anchored, axis), at(anchored, axis) + at(offset, axis), speed,
                                                       elasticity_, dt);
                    if (std::abs(speed) < 1) speed = 0;
                } else if (axisOn(axis) && inertia_) {
                    // decelerationRate_ is the share of speed left after one second, whatever the
                    // frame rate: at 0.25, a speed of 1000 falls to 500 in half a second and 250
                    // in a full one.
                    speed *= std::pow(decelerationRate_, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    at(position, axis) += speed * dt;
                } else {
                    speed = 0;
                }
            }
            if (movementType_ == MovementType::Clamped) {
                // Checks the new position against the bounds measured before the move, hence the
                // step as delta. It also pulls the content back when a resize has left a gap.
                const Vec2 back = viewToAnchored(offsetFor(anchoredToView(position - anchored), cb, vb));
                position += back;
                for (int axis = 0; axis < 2; ++axis)
                    if (at(back, axis) != 0) at(velocity_, axis) = 0;  // stopped at the end
            }
            c->setAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            const Vec2 measured = (c->anchoredPosition() - previousPosition_) / dt;
            // Smooths the speed over several frames: at 60 frames a second each adds a sixth of
            // the new measure, and from 0.1 s on it counts in full. Holding the finger still lets
            // the speed die away, so no fling follows. Must run before rememberState replaces
            // previousPosition_.
            velocity_ = Vec2::lerp(velocity_, measured, std::min(1.0f, dt * 10));
        }
    }
    if (c->anchoredPosition() != previousPosition_ || contentBounds() != previousContent_ ||
        viewBounds() != previousView_) {
        syncBars();
        // Saved before the event is raised, so if a listener moves the content, the next
        // lateUpdate sees that as a new change.
        rememberState();
        onValueChanged_.Raise(normalizedPosition());
    }
}

void ScrollRect::syncBars() {
    const Rect cb = contentBounds();
    const Rect vb = viewBounds();
    if (Scrollbar* h = horizontalBar_.get()) {
        // The handle shows the visible share: a 400 view over 1000 of content gives 0.4. Content
        // smaller than the view has grown bounds and gives 1, as does missing content, whose width
        // is 0.
        h->setSize(cb.width > 0 ? std::clamp(vb.width / cb.width, 0.0f, 1.0f) : 1.0f);
        h->setValueWithoutNotify(normalizedPosition(0));
    }
    if (Scrollbar* v = verticalBar_.get()) {
        v->setSize(cb.height > 0 ? std::clamp(vb.height / cb.height, 0.0f, 1.0f) : 1.0f);
        v->setValueWithoutNotify(normalizedPosition(1));
    }
}

void ScrollRect::rememberState() {
    const RectTransform* c = content_.get();
    previousPosition_ = c ? c->anchoredPosition() : Vec2{};
    previousContent_ = contentBounds();
    previousView_ = viewBounds();
}

}  // namespace platform
