#pragma once
// Position, rotation and scale of a game object relative to its parent; every object has
// exactly one, as its first component. Units: world units (canvas pixels under a
// canvas), rotation in degrees about the z axis, counter-clockwise. World values are
// computed from the parent chain on request.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Transform : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    // Approximate world scale (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;

    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().inverse(); }
    Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldToLocal().apply(world); }

    Transform* parent() const;

protected:
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace platform
