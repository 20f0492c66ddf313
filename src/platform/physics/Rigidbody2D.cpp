/*
 * Holds a body's settings and collects what code asks of it between physics steps, without
 * touching the simulation itself. Setters store a value and raise a flag in pending_, while the
 * force calls add to running sums there; Physics2D gets at both through pending(). Enabling and
 * disabling the component registers it with that system and takes it out again.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void Rigidbody2D::visitFields(FieldVisitor& v) {
    v("bodyType", bodyType_);
    v("simulated", simulated_);
    v("mass", mass_);
    v("linearDrag", linearDrag_);
    v("angularDrag", angularDrag_);
    v("gravityScale", gravityScale_);
    v("freezeRotation", freezeRotation_);
    // The visitor may write the fields directly, past the setters, so the flag they would raise is
    // raised here.
    pending_.settingsChanged = true;
}

void Rigidbody2D::setBodyType(BodyType2D type) {
    bodyType_ = type;
    pending_.settingsChanged = true;
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
    pending_.settingsChanged = true;
}

void Rigidbody2D::setMass(float kilograms) {
    // NaN, infinity, zero and negatives all become 1e-4, so the stored mass is finite and
    // positive.
    mass_ = std::isfinite(kilograms) && kilograms > 1e-4f ? kilograms : 1e-4f;
    pending_.settingsChanged = true;
}

void Rigidbody2D::setLinearDrag(float drag) {
    linearDrag_ = drag < 0 ? 0 : drag;
    pending_.settingsChanged = true;
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    pending_.settingsChanged = true;
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    pending_.settingsChanged = true;
}

void Rigidbody2D::setFreezeRotation(bool frozen) {
    freezeRotation_ = frozen;
    pending_.settingsChanged = true;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    // Marks the value as set by code; reportMotion() writes the same field without the flag. A
    // later call replaces an earlier one, whereas forces add up.
    pending_.velocitySet = true;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    pending_.angularVelocitySet = true;
}

// Two calls with (1, 0) leave (2, 0) pending. Forces and impulses have separate sums because one
// acts over the step's duration and the other at once.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    (mode == ForceMode2D::Force ? pending_.force : pending_.impulse) += force;
}

void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
    (mode == ForceMode2D::Force ? pending_.relativeForce : pending_.relativeImpulse) += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    (mode == ForceMode2D::Force ? pending_.torque : pending_.angularImpulse) += torque;
}

void Rigidbody2D::OnEnabled() {
    if (auto* physics = engine().system<Physics2D>()) physics->add(*this);
}

void Rigidbody2D::OnDisabled() {
    if (auto* physics = engine().system<Physics2D>()) physics->remove(*this);
}

}  // namespace platform
