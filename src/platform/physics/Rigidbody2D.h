#pragma once
// A 2D rigid body: makes its object (and the colliders on it and its children) take part
// in the physics world. The component only holds the body's settings and its last known
// motion; the Physics2D system creates the simulated body while the component is active
// and enabled, and mirrors it both ways around every physics step:
//   before the step: settings, a transform moved by code or a tween (the body jumps
//   there), velocities set by code and the forces added since the last step;
//   after the step: dynamic and kinematic bodies move their transform and report their
//   velocities.
// Units: world units, seconds, kilograms, degrees (angular values counter-clockwise).
// Without a Physics2D system (an engine set up without physics) nothing moves.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

enum class BodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

template <>
struct EnumNames<BodyType2D> {
    static constexpr EnumEntry entries[] = {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
};

class Rigidbody2D : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    // Dynamic bodies are moved by forces, contacts and gravity; kinematic ones by their
    // velocity only; static ones not at all.
    BodyType2D bodyType() const { return bodyType_; }
    void setBodyType(BodyType2D type);
    // A body that is not simulated has no contacts and does not move; its transform is
    // free to be moved by code. Switching it on starts from the transform's pose.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);
    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Damping of linear and angular velocity, per second (0: none).
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Multiplies the world's gravity for this body (0: floats).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // The body never turns (contacts and torques leave its rotation alone).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool frozen);

    // World units per second; degrees per second.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v);
    float angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(float degreesPerSecond);

    // A force in world axes (newtons, spread over the next physics step) or an impulse
    // (newton-seconds, at once), through the centre of mass. Only dynamic bodies respond.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // The same with the force given in the body's own axes (turned with its rotation).
    void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnabled() override;
    void OnDisabled() override;

    // Used by Physics2D: the forces, impulses and velocities waiting for the next step.
    struct Pending {
        Vec2 force{};
        Vec2 relativeForce{};
        Vec2 impulse{};
        Vec2 relativeImpulse{};
        float torque = 0;
        float angularImpulse = 0;
        bool velocitySet = false;
        bool angularVelocitySet = false;
        bool settingsChanged = true;
    };
    Pending& pending() { return pending_; }
    void reportMotion(Vec2 velocity, float angularVelocity) {
        velocity_ = velocity;
        angularVelocity_ = angularVelocity;
    }

private:
    BodyType2D bodyType_ = BodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    Pending pending_;
};

}  // namespace platform
