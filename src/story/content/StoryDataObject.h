#pragma once
// Content asset (records/StoryDataObject.json): story titles, card pictures, page texts
// and word-timing files, one StoryData per story index. Held by the story manager
// (field storyData); loaded once by ContentLoader, read-only during play.

#include <vector>

#include "story/content/StoryData.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct StoryDataObject {
    std::vector<StoryData> stories;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
