/*
 * Enters the story effect components in the global registry under explicit names, and publishes
 * one method of PlayAnimationOnTap so that it can be called by name.
 */
#include "story/EffectsComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/PersistentCall.h"
#include "story/CountDownTimer.h"
#include "story/HighlightTextOnTime.h"
#include "story/PlayAnimationOnTap.h"
#include "story/PulseConditionMyPlate.h"
#include "story/PulsingEffect.h"
#include "story/Rotation.h"
#include "story/StoryAnimation.h"

namespace Nomvale {

void RegisterEffectsComponents() {
    using namespace UI::Story;
    auto& registry = platform::ComponentRegistry::global();
    registry.add<HighlightTextOnTime>("HighlightTextOnTime");
    registry.add<PulsingEffect>("PulsingEffect");
    registry.add<StoryAnimation>("StoryAnimation");
    registry.add<PlayAnimationOnTap>("PlayAnimationOnTap");
    // Registering the type does not publish its methods, so this second step is needed; the string
    // joins the type's name and the method's name.
    platform::CallableMethods::add<PlayAnimationOnTap>("PlayAnimationOnTap.PlayAnimation", &PlayAnimationOnTap::PlayAnimation);
    registry.add<CountDownTimer>("CountDownTimer");
    registry.add<PulseConditionMyPlate>("PulseConditionMyPlate");
    registry.add<Rotation>("Rotation");
}

}  // namespace Nomvale
