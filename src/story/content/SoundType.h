#pragma once
// What the sound manager's PlaySfx and PlayBGSound are asked to play. BG and StoryBg are
// looping music; Water, ButtonClick, Eating, BeepStorySelection and Refused (an entry the
// game did not take, the age gate's wrong year) are effects; none and
// StoryBG (note the capital G, a separate member) select no clip and play nothing.

#include <cstdint>

namespace Nomvale {

enum class SoundType : std::int32_t {
    none = 0,
    BG = 1,
    StoryBg = 2,
    Water = 3,
    ButtonClick = 4,
    StoryBG = 5,
    Eating = 6,
    BeepStorySelection = 7,
    Refused = 8,
};

}  // namespace Nomvale
