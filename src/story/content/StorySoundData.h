#pragma once
// The fixed music and effect clips of the sound manager (records/StorySoundData.json),
// chosen by SoundType: Eating -> hippoEatingSound, Water -> water, ButtonClick ->
// buttonClick, StoryBg -> storyBg (music), BG -> musicBg (music), BeepStorySelection ->
// BeepStorySelection, Refused -> refused, Giggle -> giggle, Chime -> chime, Celebration ->
// celebration (these four optional). sounds, goobleSessionClip and the two
// myPlateLeraningClip fields are carried but not read during play, and may be empty.
// Loaded once, read-only.

#include <vector>

#include "platform/assets/AudioClip.h"
#include "story/content/StorySound.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct StorySoundData {
    std::vector<StorySound> sounds;
    const platform::AudioClip* goobleSessionClip = nullptr;
    const platform::AudioClip* myPlateLeraningClip1 = nullptr;
    const platform::AudioClip* myPlateLeraningClip2 = nullptr;
    const platform::AudioClip* hippoEatingSound = nullptr;
    const platform::AudioClip* water = nullptr;
    const platform::AudioClip* buttonClick = nullptr;
    const platform::AudioClip* storyBg = nullptr;
    const platform::AudioClip* musicBg = nullptr;
    const platform::AudioClip* BeepStorySelection = nullptr;
    const platform::AudioClip* refused = nullptr;
    const platform::AudioClip* giggle = nullptr;
    const platform::AudioClip* chime = nullptr;
    const platform::AudioClip* celebration = nullptr;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
