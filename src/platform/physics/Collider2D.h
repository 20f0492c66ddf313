#pragma once
// Base of 2D collider shapes. A collider belongs to the nearest active Rigidbody2D on its
// object or a parent; without one it is a static collider that stays where its transform
// puts it (moving the transform moves it). A trigger detects overlaps (OnTriggerEnter)
// without pushing; a solid collider collides (OnCollisionEnter). Shapes are given in the
// object's local space (offset and size scaled by its transform) and follow scale changes.
// The Physics2D system builds the simulated shape while the collider is active and enabled.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Rigidbody2D;

class Collider2D : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) { isTrigger_ = trigger; }
    // Centre of the shape relative to the object's origin, in its local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }

    // The body this collider moves with (nullptr for a static collider).
    Rigidbody2D* attachedRigidbody() const;
    // Whether a world point lies inside the shape as the transform places it now.
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // The shape's centre in world units.
    Vec2 worldCenter() const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool isTrigger_ = false;
    Vec2 offset_{};
};

}  // namespace platform
