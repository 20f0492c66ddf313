#pragma once
// A circle collider: `radius` in the object's local units, scaled by the larger of the
// transform's world x/y scale (a squashed object keeps a round shape), centred on
// `offset` (Collider2D.h).

#include "platform/physics/Collider2D.h"

namespace platform {

class CircleCollider2D : public Collider2D {
public:
    void visitFields(FieldVisitor& v) override;

    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius < 0 ? 0 : radius; }
    // The radius in world units as the transform scales it now.
    float worldRadius() const;

    bool OverlapPoint(Vec2 world) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
