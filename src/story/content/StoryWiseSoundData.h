#pragma once
// All sound and marble content of one story: its four game pages (GameSounds, by game page
// index), the plate game's encouragements (entries 0..2 after the 3rd, 9th and 13th placed
// marble), the gobble and balanced-meal voice-overs, the closing page's narration, and for
// authoring only the marble schedule and the pool of marble voice clips (clips).
//
// marbleSchedule points at a schedule asset owned by the ContentSet that loaded it.

#include <vector>

#include "platform/assets/AudioClip.h"
#include "story/content/BalancedMealSoundData.h"
#include "story/content/GameSoundData.h"
#include "story/content/GobbleSessionSoundData.h"
#include "story/content/StoryMarbleSchedule.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct StoryWiseSoundData {
    std::vector<GameSoundData> GameSounds;
    std::vector<const platform::AudioClip*> encourageMyPlate;
    StoryMarbleSchedule* marbleSchedule = nullptr;
    GobbleSessionSoundData gobbleCommonSoundData;
    BalancedMealSoundData balancedMealSoundData;
    std::vector<const platform::AudioClip*> clips;
    const platform::AudioClip* thankYouPage = nullptr;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
