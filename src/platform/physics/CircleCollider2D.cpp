/*
 * Keeps a circle's radius at zero or above and tests points against it in world space.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void CircleCollider2D::visitFields(FieldVisitor& v) {
    Collider2D::visitFields(v);
    v("radius", radius_);
    if (radius_ < 0) radius_ = 0;
}

float CircleCollider2D::worldRadius() const {
    // Absolute values make mirrored objects work: radius 0.5 at scale (2, -3) gives 1.5.
    const Vec3 s = transform().lossyScale();
    return radius_ * std::max(std::abs(s.x), std::abs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    const float r = worldRadius();
    const Vec2 d = world - worldCenter();
    return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace platform
