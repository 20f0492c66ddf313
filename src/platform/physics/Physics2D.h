#pragma once
// The 2D physics world of the engine (on Box2D), plugged in as an EngineSystem. The engine
// calls fixedStep() once per Time::fixedDeltaTime of scaled game time (none while the
// time scale is 0); each step
//   1. mirrors the Rigidbody2D and Collider2D components into the world (Rigidbody2D.h),
//   2. advances the world by fixedDeltaTime seconds,
//   3. moves the transforms of dynamic and kinematic bodies,
//   4. delivers the contacts that began during the step: OnTriggerEnter when either
//      collider is a trigger, OnCollisionEnter otherwise, to every active and enabled
//      component of both objects (and of a body's object when the collider sits on a
//      child), first side A's object, then B's. Nothing is called inside the world step.
//      A pair is dropped when either object has been destroyed, deactivated or had the
//      collider switched off before its turn (an earlier handler may do that).
// Contacts need a dynamic body on at least one side (two static or kinematic colliders
// never touch). Bodies do not sleep: the worlds of this game are small, and a trigger
// moved by code must see a marble that has come to rest.
//
// Install it (installPhysics) before the scene is loaded: components register as they are
// enabled, so those enabled earlier would be missed.
//
// Ownership: the system owns the Box2D world and everything in it; components register
// while they are active and enabled and are forgotten when they stop being so.

#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/core/Math.h"

namespace platform {

class Collider2D;
class Engine;
class Rigidbody2D;
struct PlatformConfig;

class Physics2D final : public EngineSystem {
public:
    Physics2D();
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The running engine's physics, or nullptr.
    static Physics2D* current();

    // Active colliders that contain a world point, top-most first: the higher sorting
    // order of the world renderer (SpriteRenderer, skeleton) on the collider's object (or,
    // failing that, the first one among its children) first, then the smaller world z, then the most recently enabled
    // collider. Triggers and colliders of bodies that are not simulated are included. Uses the transforms as they are
    // now, not as of the last step; works without the system too.
    static std::vector<Collider2D*> overlapPoint(Vec2 world);

    // World units per second squared; (0, -9.81) unless set.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    void fixedStep(Engine& engine) override;
    void shutdown(Engine& engine) override;

    // Registration, called by the components as they are enabled and disabled.
    void add(Rigidbody2D& body);
    void remove(Rigidbody2D& body);
    void add(Collider2D& collider);
    void remove(Collider2D& collider);

    // The colliders currently registered, in the order they were enabled.
    std::vector<Collider2D*> colliders() const;

private:
    struct World;
    std::unique_ptr<World> world_;
};

// Registers the physics components and adds the physics system to the engine.
void installPhysics(Engine& engine, const PlatformConfig& config);

}  // namespace platform
