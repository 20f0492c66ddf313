#pragma once
// Legacy list of page clips inside StorySoundData; carried in the content format but not
// read during play.

#include <vector>

#include "platform/assets/AudioClip.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct StorySound {
    std::vector<const platform::AudioClip*> storyPageClip;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
