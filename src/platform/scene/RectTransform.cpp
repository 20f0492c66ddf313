/*
 * Derives a rectangle from its parent's rectangle on each query. Nothing is cached here, so a
 * change to a parent shows at the next call. size() and localPosition() both start from
 * parentRect(), which climbs through the parents' rect().
 */
#include "platform/scene/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void RectTransform::visitFields(FieldVisitor& v) {
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("sizeDelta", sizeDelta_);
    v("anchoredPosition", anchoredPosition_);
    v("rotation", localRotation_);
    v("scale", localScale_);
}

Rect RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    if (p)
        if (const RectTransform* pr = p->rectTransform()) return pr->rect();
    // A zero rectangle cancels the anchor terms, leaving sizeDelta as the size and
    // anchoredPosition as the position.
    return {0, 0, 0, 0};
}

Vec2 RectTransform::size() const {
    const Rect pr = parentRect();
    // Parent width 800, anchors 0.25 to 0.75 and sizeDelta 20 give 800 * 0.5 + 20 = 420.
    return {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void RectTransform::setSize(Vec2 s) {
    const Rect pr = parentRect();
    sizeDelta_ = {s.x - pr.width * (anchorMax_.x - anchorMin_.x), s.y - pr.height * (anchorMax_.y - anchorMin_.y)};
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec3 RectTransform::localPosition() const {
    const Rect pr = parentRect();
    // The pivot picks a point within the anchor span. With a parent starting at x = -400, width
    // 800, anchors 0.25 to 0.75 and pivot 0, that is -400 + 800 * 0.25 = -200.
    const Vec2 anchorRef{pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                         pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
    return {anchorRef.x + anchoredPosition_.x, anchorRef.y + anchoredPosition_.y, localPosition_.z};
}

void RectTransform::setLocalPosition(Vec3 p) {
    const Vec3 current = localPosition();
    // Shifting by the difference leaves the anchors and size untouched.
    anchoredPosition_ += Vec2{p.x - current.x, p.y - current.y};
    localPosition_.z = p.z;
}

void RectTransform::worldCorners(Vec2 out[4]) const {
    const Rect r = rect();
    const Affine2 m = localToWorld();
    out[0] = m.apply({r.x, r.y});
    out[1] = m.apply({r.x + r.width, r.y});
    out[2] = m.apply({r.x + r.width, r.y + r.height});
    out[3] = m.apply({r.x, r.y + r.height});
}

bool RectTransform::containsWorldPoint(Vec2 world) const { return rect().contains(worldToLocal().apply(world)); }

}  // namespace platform
