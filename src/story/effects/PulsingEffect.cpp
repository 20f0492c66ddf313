/*
 * Drives the local scale from a routine that repeats two halves, out to scaleFactor and back to
 * initialScale. Within a half, timeCurrent runs from 0 to timeFinal, and its share of timeFinal is
 * the blend between scaleCurrent and scaleFinal.
 */
#include "story/effects/PulsingEffect.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace Nomvale::UI::Story {

void PulsingEffect::visitFields(platform::FieldVisitor& v) {
    v("initialScale", initialScale);
    v("scaleFactor", scaleFactor);
    v("speed", speed);
}

void PulsingEffect::OnEnabled() {
    timeCurrent = 0;
    timeFinal = 2;
    StartRoutine(Pulse());
}

void PulsingEffect::OnDisabled() { StopAllRoutines(); }

platform::Routine PulsingEffect::Pulse() {
    for (;;) {
        for (int half = 0; half < 2; ++half) {
            if (half == 0) {
                scaleCurrent = {initialScale, initialScale, initialScale};
                scaleFinal = {scaleFactor, scaleFactor, scaleFactor};
            } else {
                scaleCurrent = scaleFinal;
                scaleFinal = {initialScale, initialScale, initialScale};
            }
            timeCurrent = 0;
            // The loop ends before t = 1 is written; the next half starts at that exact scale with
            // t = 0.
            while (timeCurrent < timeFinal) {
                const float t = std::clamp(timeCurrent / timeFinal, 0.0f, 1.0f);
                transform().setLocalScale(platform::Vec3::lerp(scaleCurrent, scaleFinal, t));
                // With timeFinal 2 and speed 4, a half takes 0.5 s.
                timeCurrent += engine().time().deltaTime() * speed;
                co_await platform::NextFrame();
            }
        }
    }
}

}  // namespace Nomvale::UI::Story
