#pragma once
// Starts the PulsingEffect on its own object once MarbleParent has no children left
// (every marble of the plate game placed), checked each frame while active. Activation
// switches the pulse off and starts watching; deactivation stops watching and the pulse.

#include "platform/scene/Behaviour.h"

namespace Nomvale::UI::Story {

class PulseConditionMyPlate : public platform::Behaviour {
public:
    void visitFields(platform::FieldVisitor& v) override;

    platform::Ref<platform::GameObject> MarbleParent;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    platform::Routine Watch();
    void setPulse(bool on);
};

}  // namespace Nomvale::UI::Story
