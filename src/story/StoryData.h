#pragma once
// One story's card and pages: title (localized), card picture, spoken title and its five
// pages by page index (page 4 is the closing page). hippoName is carried but not read.
// Value record: readers and the story card keep copies.

#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/LocalizedString.h"
#include "platform/Sprite.h"
#include "story/StoryPageObject.h"

namespace Nomvale {

struct StoryData {
    platform::LocalizedString storyTitle;
    std::string hippoName;
    const platform::Sprite* storyBG = nullptr;
    std::vector<StoryPageObject> storyPages;
    const platform::AudioClip* storyTitleVO = nullptr;
};

}  // namespace Nomvale
