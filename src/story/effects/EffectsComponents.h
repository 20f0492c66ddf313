#pragma once
// Registers the read-along text and the story effects (HighlightTextOnTime, PulsingEffect,
// StoryAnimation, PlayAnimationOnTap, CountDownTimer, PulseConditionMyPlate, Rotation)
// for scene files; call once at start-up, before the game scene is loaded.

namespace Nomvale {

void RegisterEffectsComponents();

}  // namespace Nomvale
