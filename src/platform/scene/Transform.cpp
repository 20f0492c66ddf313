/*
 * Derives world position, rotation and scale by walking up the parent chain on each call; nothing
 * is cached, so a moved parent shows at once in its descendants. The setters undo the same walk
 * and store local values only. x and y go through 2D matrices, while z is added up separately.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void Transform::visitFields(FieldVisitor& v) {
    // Goes through a copy and the virtual accessors, so a subclass that overrides them also
    // receives the visited value.
    Vec3 p = localPosition();
    v("position", p);
    setLocalPosition(p);
    v("rotation", localRotation_);
    v("scale", localScale_);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Affine2 Transform::localToWorld() const {
    const Vec3 p = localPosition();
    Affine2 m = Affine2::trs(p.xy(), localRotation_, {localScale_.x, localScale_.y});
    for (const Transform* t = parent(); t; t = t->parent()) {
        const Vec3 tp = t->localPosition();
        // Each ancestor multiplies from the left, so the root applies last: a child at x 3 under
        // an unrotated parent at x 10 with scale 2 lands at 16.
        m = Affine2::trs(tp.xy(), t->localRotation_, {t->localScale_.x, t->localScale_.y}) * m;
    }
    return m;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    const Vec2 xy = p ? p->localToWorld().apply(localPosition().xy()) : localPosition().xy();
    float z = localPosition().z;
    for (const Transform* t = p; t; t = t->parent()) z += t->localPosition().z;
    return {xy.x, xy.y, z};
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    const Vec2 local = p ? p->worldToLocal().apply(world.xy()) : world.xy();
    float z = world.z;
    // Parent scale and rotation do not touch z: world 10 under ancestors at 5 and 1 is stored as
    // 4.
    for (const Transform* t = p; t; t = t->parent()) z -= t->localPosition().z;
    setLocalPosition({local.x, local.y, z});
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* t = parent(); t; t = t->parent()) r += t->localRotation_;
    return r;
}

void Transform::setRotation(float worldDegrees) {
    const Transform* p = parent();
    localRotation_ = worldDegrees - (p ? p->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent())
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

}  // namespace platform
