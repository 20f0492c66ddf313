/*
 * Builds a vertical polyline once at start, then raises the main camera while space is held. Start
 * finds the renderer, empties it and has DrawSineWave append the points. Update touches only the
 * camera, so it works even where no renderer was found.
 */
#include "games/LIneMaker.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace Nomvale {

void LIneMaker::visitFields(platform::FieldVisitor& v) {
    v("x", x);
    v("y", y);
    v("p", p);
    v("right", right);
}

void LIneMaker::Start() {
    Behaviour::Start();
    lr = gameObject().getComponent<platform::LineRenderer>();
    platform::LineRenderer* line = lr.get();
    if (!line) {
        platform::Log::Warning("LIneMaker on " + gameObject().path() + ": no line renderer to draw on");
        return;
    }
    line->setPositionCount(0);
    DrawSineWave(platform::Vec3{0, 0, 0}, 1.0f, 1.0f);
}

void LIneMaker::DrawSineWave(platform::Vec3 startPoint, float /*amplitude*/, float /*wavelength*/) {
    platform::LineRenderer* line = lr.get();
    if (!line) return;
    for (int i = 0; i < kPointCount; ++i) {
        x = static_cast<float>(i);
        // 100 / i has no value at i = 0: the line starts at the start point itself.
        y = i == 0 ? 0.0f : kWobble * std::sin(100.0f / static_cast<float>(i));
        const int index = line->positionCount();
        line->setPositionCount(index + 1);
        // The wobble in y goes to the horizontal axis and the height in x to the vertical: at i =
        // 1, sin(100) is about -0.506, so the point lies 0.005 left of the start and 1 above it.
        line->setPosition(index, {startPoint.x + y, startPoint.y + x, startPoint.z});
    }
}

void LIneMaker::Update() {
    if (!platform::Input::getKey("space")) return;
    platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    platform::Transform& t = camera->transform();
    platform::Vec3 position = t.position();
    position.y += kClimbSpeed * engine().time().deltaTime();
    t.setPosition(position);
}

}  // namespace Nomvale
