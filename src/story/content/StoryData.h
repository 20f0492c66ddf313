#pragma once
// One story's card and pages: title (localized), card picture, spoken title and its five
// pages by page index (page 4 is the closing page). hippoName is carried but not read.
// Value record: readers and the story card keep copies.

#include <string>
#include <vector>

#include "platform/assets/AudioClip.h"
#include "platform/assets/Sprite.h"
#include "platform/localization/LocalizedString.h"
#include "story/content/StoryPageObject.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct StoryData {
    platform::LocalizedString storyTitle;
    std::string hippoName;
    const platform::Sprite* storyBG = nullptr;
    std::vector<StoryPageObject> storyPages;
    const platform::AudioClip* storyTitleVO = nullptr;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
