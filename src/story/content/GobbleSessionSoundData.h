#pragma once
// Voice-overs shared by the gobble sessions of one story: the count-down prompts (6 s and
// 12 s after it starts), the five spoken numbers (entry 5 - n is played when n is shown)
// and the prompt to press the next arrow. Read-only during play.

#include <vector>

#include "platform/assets/AudioClip.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct GobbleSessionSoundData {
    const platform::AudioClip* keepTaping = nullptr;
    const platform::AudioClip* tapAway = nullptr;
    std::vector<const platform::AudioClip*> countDownTimer;  // five clips: "5" .. "1"
    const platform::AudioClip* nextArrowClip = nullptr;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
