#pragma once
// What the sound manager's PlaySfx and PlayBGSound are asked to play. BG and StoryBg are
// looping music; Water, ButtonClick, Eating, BeepStorySelection and Refused (an entry the
// game did not take, the age gate's wrong year) are effects, and so are the answers of a
// story page: Giggle (a hippo tapped), Chime (a sparkle spot tapped) and Celebration (the
// end of a story); none and StoryBG (note the capital G, a separate member) select no
// clip and play nothing. Scene files name them (EnumNames).

#include <cstdint>

#include "platform/serialize/EnumNames.h"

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
    Giggle = 9,
    Chime = 10,
    Celebration = 11,
};

}  // namespace Nomvale

template <>
struct platform::EnumNames<Nomvale::SoundType> {
    static constexpr EnumEntry entries[] = {
        {"none", 0},        {"BG", 1},      {"StoryBg", 2}, {"Water", 3},
        {"ButtonClick", 4}, {"StoryBG", 5}, {"Eating", 6},  {"BeepStorySelection", 7},
        {"Refused", 8},     {"Giggle", 9},  {"Chime", 10},  {"Celebration", 11},
    };
};
