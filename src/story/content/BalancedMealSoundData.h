#pragma once
// Voice-overs of one story's balanced-meal game: introductions (entry 0 opens the game),
// praise after a correct drop, answers to a wrong drop, and one food-group clip per colour
// except Silver. Read-only during play; the selectors below only pick among the clips.

#include <vector>

#include "platform/assets/AudioClip.h"
#include "platform/core/Random.h"
#include "story/content/MarbleType.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

class BalancedMealSoundData {
public:
    std::vector<const platform::AudioClip*> introVo;
    std::vector<const platform::AudioClip*> incorretVo;
    std::vector<const platform::AudioClip*> corretVo;
    const platform::AudioClip* grain = nullptr;      // Yellow
    const platform::AudioClip* fruit = nullptr;      // Red
    const platform::AudioClip* vegetable = nullptr;  // Green
    const platform::AudioClip* protien = nullptr;    // Blue
    const platform::AudioClip* dairy = nullptr;      // Purple

    // A uniformly random entry of introVo / corretVo / incorretVo; nullptr when empty.
    const platform::AudioClip* GetRandomIntroVO(platform::Random& random = platform::Random::shared()) const;
    const platform::AudioClip* GetRandomCorrectVO(platform::Random& random = platform::Random::shared()) const;
    const platform::AudioClip* GetRandomIncorrectVO(platform::Random& random = platform::Random::shared()) const;
    // The food-group clip of a colour; Silver (no group clip) gets GetRandomCorrectVO().
    const platform::AudioClip* GetCorrectVoFoodGroup(MarbleType type,
                                                     platform::Random& random = platform::Random::shared()) const;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
