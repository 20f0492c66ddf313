#include "story/effects/EffectsComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "story/HighlightTextOnTime.h"
#include "story/effects/CountDownTimer.h"
#include "story/effects/PlayAnimationOnTap.h"
#include "story/effects/PulseConditionMyPlate.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/Rotation.h"
#include "story/effects/StoryAnimation.h"

namespace Nomvale {

void RegisterEffectsComponents() {
    using namespace UI::Story;
    auto& registry = platform::ComponentRegistry::global();
    registry.add<HighlightTextOnTime>("HighlightTextOnTime");
    registry.add<PulsingEffect>("PulsingEffect");
    registry.add<StoryAnimation>("StoryAnimation");
    registry.add<PlayAnimationOnTap>("PlayAnimationOnTap");
    platform::CallableMethods::add<PlayAnimationOnTap>("PlayAnimationOnTap.PlayAnimation",
                                                       &PlayAnimationOnTap::PlayAnimation);
    registry.add<CountDownTimer>("CountDownTimer");
    registry.add<PulseConditionMyPlate>("PulseConditionMyPlate");
    registry.add<Rotation>("Rotation");
}

}  // namespace Nomvale
