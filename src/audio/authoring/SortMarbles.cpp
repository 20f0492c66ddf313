/*
 * Regroups the marbles of schedule pages in place. Start passes the index of each soundData entry
 * to SortNaming, which builds the new order in the shared scratch member sortedMarble and copies
 * it back over the page. A second run permutes the pages again instead of restoring them.
 */
#include "audio/authoring/SortMarbles.h"

#include <string>

#include "platform/core/Log.h"

namespace Nomvale {

void SortMarbles::Start() {
    for (std::size_t i = 0; i < soundData.size(); ++i) SortNaming(static_cast<int>(i));
}

bool SortMarbles::SortNaming(int ind) {
    constexpr std::size_t kRow = 6, kMarbles = 18;
    if (ind < 0 || ind >= static_cast<int>(soundData.size()) || !soundData[static_cast<std::size_t>(ind)]) return false;
    bool all = true;
    std::vector<MarbleSchedlue>& pages = soundData[static_cast<std::size_t>(ind)]->storyMarblesSchedule;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<MarbleInfo>& marbles = pages[p].marbles;
        if (marbles.size() != kMarbles) {
            platform::Log::Error("SortNaming: schedule " + std::to_string(ind) + " page " + std::to_string(p) +
                                 " has " + std::to_string(marbles.size()) + " marbles, expected 18; left unchanged");
            all = false;
            continue;
        }
        sortedMarble.assign(kMarbles, MarbleInfo{});
        // Position 7 is row 1, colour 1, so it moves to 3 * 1 + 1 = 4.
        for (std::size_t i = 0; i < kMarbles; ++i) sortedMarble[3 * (i % kRow) + i / kRow] = marbles[i];
        marbles = sortedMarble;
    }
    return all;
}

}  // namespace Nomvale
