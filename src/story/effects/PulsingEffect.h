#pragma once
// An endless grow-and-shrink pulse of its object's scale (the next arrows): from
// initialScale to scaleFactor and back, each half lasting timeFinal / speed seconds of
// scaled game time (timeFinal is 2). Other screens switch it on and off by enabling the
// component; enabling restarts the pulse, disabling stops it where it is.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace Nomvale::UI::Story {

class PulsingEffect : public platform::Behaviour {
public:
    void visitFields(platform::FieldVisitor& v) override;

    platform::Vec3 scaleCurrent{};
    platform::Vec3 scaleFinal{};
    float timeCurrent = 0;
    float timeFinal = 2;
    float initialScale = 1;
    float scaleFactor = 1;
    float speed = 1;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    platform::Routine Pulse();
};

}  // namespace Nomvale::UI::Story
