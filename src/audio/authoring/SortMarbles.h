#pragma once
// Authoring tool that regroups schedules written as three rows of six names (marble i of
// colour i mod 6) so that each colour's three marbles stand together: the marble at
// position i moves to 3 * (i mod 6) + i / 6. Apply it only to schedules in row order; the
// schedules that SetSchedules builds are already grouped by colour. A page schedule that
// does not hold exactly 18 marbles is left unchanged and reported.
// Run by nomvale-author, never by the game.

#include <vector>

#include "story/content/MarbleInfo.h"
#include "story/content/StoryMarbleSchedule.h"

namespace Nomvale {

class SortMarbles {
public:
    std::vector<StoryMarbleSchedule*> soundData;  // not owned
    std::vector<MarbleInfo> sortedMarble;         // scratch

    // SortNaming for every schedule asset of soundData.
    void Start();
    // Regroups every page schedule of soundData[ind]; false if one was left unchanged.
    bool SortNaming(int ind);
};

}  // namespace Nomvale
