#pragma once
// The two voice-overs of one food group's info screen: intro (1 s after it opens) and
// extra (1 s after intro ends).

#include "platform/assets/AudioClip.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct FoodGroupWiseSoundData {
    const platform::AudioClip* intro = nullptr;
    const platform::AudioClip* extra = nullptr;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
