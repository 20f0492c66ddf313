#pragma once
// Legacy list of page clips inside StorySoundData; carried in the content format but not
// read during play.

#include <vector>

#include "platform/assets/AudioClip.h"

namespace Nomvale {

struct StorySound {
    std::vector<const platform::AudioClip*> storyPageClip;
};

}  // namespace Nomvale
