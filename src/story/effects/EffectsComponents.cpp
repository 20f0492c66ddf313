/*
 * Adds the read-along text and the story effects to the global component registry, and gives three
 * of their methods text names under which they can be called.
 */
#include "story/effects/EffectsComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "story/HighlightTextOnTime.h"
#include "story/effects/CountDownTimer.h"
#include "story/effects/HippoTapReaction.h"
#include "story/effects/PlayAnimationOnTap.h"
#include "story/effects/PulseConditionMyPlate.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/Rotation.h"
#include "story/effects/StoryAnimation.h"
#include "story/effects/StoryCelebration.h"

namespace Nomvale {

void RegisterEffectsComponents() {
    using namespace UI::Story;
    auto& registry = platform::ComponentRegistry::global();
    registry.add<HighlightTextOnTime>();
    registry.add<PulsingEffect>();
    registry.add<StoryAnimation>();
    registry.add<PlayAnimationOnTap>();
    // The text key is written out apart from the method pointer, so renaming the C++ method leaves
    // it unchanged; event bindings that use the key depend on it staying the same.
    platform::CallableMethods::add<PlayAnimationOnTap>("PlayAnimationOnTap.PlayAnimation",
                                                       &PlayAnimationOnTap::PlayAnimation);
    registry.add<CountDownTimer>();
    registry.add<PulseConditionMyPlate>();
    registry.add<Rotation>();
    registry.add<HippoTapReaction>();
    // A second route to React, which the component's own OnPointerClick also calls.
    platform::CallableMethods::add<HippoTapReaction>("HippoTapReaction.React", &HippoTapReaction::React);
    registry.add<StoryCelebration>();
    platform::CallableMethods::add<StoryCelebration>("StoryCelebration.Replay", &StoryCelebration::Replay);
}

}  // namespace Nomvale
