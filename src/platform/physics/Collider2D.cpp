/*
 * Registers a collider with the physics system while it is enabled and finds the body it belongs
 * to.
 */
#include "platform/physics/Collider2D.h"

#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void Collider2D::visitFields(FieldVisitor& v) {
    v("isTrigger", isTrigger_);
    v("offset", offset_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The walk starts at the collider's own object, so a body there wins over a parent's; an
    // inactive body is passed over and the search goes on upwards.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

Vec2 Collider2D::worldCenter() const { return transform().transformPoint(offset_); }

void Collider2D::OnEnabled() {
    if (auto* physics = engine().system<Physics2D>()) physics->add(*this);
}

void Collider2D::OnDisabled() {
    if (auto* physics = engine().system<Physics2D>()) physics->remove(*this);
}

}  // namespace platform
