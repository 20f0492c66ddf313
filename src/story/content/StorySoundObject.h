#pragma once
// Content asset (records/StorySoundObject.json): the sound and marble content of every
// story, one StoryWiseSoundData per story index. Held by the sound manager (soundObject)
// and read through it during play; written only by the nomvale-author tool.

#include <vector>

#include "story/content/StoryWiseSoundData.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct StorySoundObject {
    std::vector<StoryWiseSoundData> storyWiseData;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
