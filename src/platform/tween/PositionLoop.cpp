#include "platform/tween/PositionLoop.h"

#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void PositionLoop::visitFields(FieldVisitor& v) {
    v("offset", offset);
    v("duration", duration);
    v("pingPong", pingPong);
}

Vec2 PositionLoop::displacementAt(double phase) const {
    // Back and forth: one way per duration, eased at both ends.
    const double f = pingPong ? 0.5 - 0.5 * std::cos(std::numbers::pi * phase) : phase - std::floor(phase);
    return offset * static_cast<float>(f);
}

void PositionLoop::Update() {
    if (!(duration > 0)) return;
    phase_ += engine().time().deltaTime() / duration;
    // Whole cycles are dropped so the phase keeps its precision in a long run; a back-and-
    // forth cycle is two durations long.
    const double period = pingPong ? 2 : 1;
    if (phase_ >= period) phase_ -= period * std::floor(phase_ / period);
    const Vec2 d = displacementAt(phase_);
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x + d.x - applied_.x, p.y + d.y - applied_.y, p.z});
    applied_ = d;
}

}  // namespace platform
