#pragma once
// What OnCollisionEnter receives: the other side of a first contact between two solid
// colliders, seen from the receiving object. The pointers are valid during the call only
// (keep a Ref to hold on to one). Units: world units and world units per second.

#include "platform/core/Math.h"

namespace platform {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
    // The other object's collider, its object and its body (nullptr for a static collider).
    Collider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    // The receiving object's own collider.
    Collider2D* ownCollider = nullptr;
    // Where the shapes first touched, and the unit normal there, pointing from the other
    // collider towards the receiving one.
    Vec2 point{};
    Vec2 normal{};
    // Velocity of the other body relative to the receiving one when they met.
    Vec2 relativeVelocity{};
};

}  // namespace platform
