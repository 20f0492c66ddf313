#pragma once
// The two voice-overs of one food group's info screen: intro (1 s after it opens) and
// extra (1 s after intro ends).

#include "platform/assets/AudioClip.h"

namespace Nomvale {

struct FoodGroupWiseSoundData {
    const platform::AudioClip* intro = nullptr;
    const platform::AudioClip* extra = nullptr;
};

}  // namespace Nomvale
