#pragma once
// A line-drawing test view: draws a fixed wavy polyline upwards from the origin once,
// through the line renderer on its own object, and lets the main camera climb along it
// while the space bar is held.
//   Line   kPointCount points, point i at height i with a sideways wobble of
//          kWobble × sin(100 / i) that fades as i grows; point 0 has no wobble.
//   Climb  every frame with space held, the main camera rises kClimbSpeed units a second.
//
// Lifecycle: a scene behaviour; the line is drawn just before its first frame.
// Units: world units, seconds of game time. Editor fields: "x", "y" (overwritten by the
// drawing), "p" and "right" (not used); `lr` is taken at start.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"

namespace Nomvale {

class LIneMaker : public platform::Behaviour {
public:
    static constexpr int kPointCount = 100;
    static constexpr float kWobble = 0.01f;
    static constexpr float kClimbSpeed = 3.0f;

    platform::Ref<platform::LineRenderer> lr;
    float x = 0;
    float y = 0;
    platform::Ref<platform::Transform> p;
    bool right = false;

    void visitFields(platform::FieldVisitor& v) override;

    void Start() override;
    void Update() override;

    // Appends the line's points from startPoint; amplitude and wavelength do not shape it.
    void DrawSineWave(platform::Vec3 startPoint, float amplitude, float wavelength);
};

}  // namespace Nomvale
