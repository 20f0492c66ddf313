#pragma once
// Content asset (records/FoodInfoSoundData.json): the voice clips of the food-category
// screens. oneshot introduces the table screen; foodGroupData holds one entry per food
// group, indexed by the MarbleCategory value (six entries). Loaded once, read-only.

#include <vector>

#include "platform/assets/AudioClip.h"
#include "story/content/FoodGroupWiseSoundData.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct FoodInfoSoundData {
    const platform::AudioClip* oneshot = nullptr;
    std::vector<FoodGroupWiseSoundData> foodGroupData;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
