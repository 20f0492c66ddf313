#pragma once
// The marbles of one game page as the story's schedule lists them: name and colour, in
// schedule order. GameSoundData::SetData copies them index by index into marbleAssets.

#include <vector>

#include "story/content/MarbleInfo.h"

namespace Nomvale {

struct MarbleSchedlue {
    std::vector<MarbleInfo> marbles;

    bool operator==(const MarbleSchedlue&) const = default;
};

}  // namespace Nomvale
