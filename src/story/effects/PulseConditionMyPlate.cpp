/*
 * Holds back the pulse on this object by a routine that polls the child count of MarbleParent once
 * a frame, enables the pulse when none are left, and ends.
 */
#include "story/effects/PulseConditionMyPlate.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "story/effects/PulsingEffect.h"

namespace Nomvale::UI::Story {

void PulseConditionMyPlate::visitFields(platform::FieldVisitor& v) { v("MarbleParent", MarbleParent); }

void PulseConditionMyPlate::setPulse(bool on) {
    if (PulsingEffect* pulse = gameObject().getComponent<PulsingEffect>()) pulse->setEnabled(on);
}

void PulseConditionMyPlate::OnEnabled() {
    setPulse(false);
    StartRoutine(Watch());
}

void PulseConditionMyPlate::OnDisabled() {
    StopAllRoutines();
    setPulse(false);
}

platform::Routine PulseConditionMyPlate::Watch() {
    for (;;) {
        const platform::GameObject* parent = MarbleParent.get();
        // A missing MarbleParent counts as an empty one, so the pulse is then not held back.
        if (!parent || parent->childCount() == 0) break;
        co_await platform::NextFrame();
    }
    setPulse(true);
}

}  // namespace Nomvale::UI::Story
