#pragma once
// A constant spin: every frame its object turns by RotaitonAngle degrees. Objects turn in
// the plane only, so the z component is the one applied (x and y are kept for the editor).

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace Nomvale::UI::Story {

class Rotation : public platform::Behaviour {
public:
    void visitFields(platform::FieldVisitor& v) override;

    platform::Vec3 RotaitonAngle{};

    void Update() override;
};

}  // namespace Nomvale::UI::Story
