#pragma once
// Every content asset of the game, as ContentLoader read it at start: the per-story sound
// and marble content, the stories' texts and cards, the food-group voice clips, the sound
// manager's fixed clips and the stories' marble schedules. Lives for the whole run, next
// to the platform::AssetStore whose clips, pictures and texts its records point at (the
// store must outlive it). Move-only: StoryWiseSoundData.marbleSchedule points into
// `schedules`, which moving keeps valid.

#include <memory>
#include <string>
#include <vector>

#include "story/content/FoodInfoSoundData.h"
#include "story/content/MarbleCatalogue.h"
#include "story/content/StoryDataObject.h"
#include "story/content/StoryMarbleSchedule.h"
#include "story/content/StorySoundData.h"
#include "story/content/StorySoundObject.h"

namespace Nomvale {

struct ScheduleAsset {
    std::string path;  // under content/, e.g. "records/schedules/story1.json"
    std::unique_ptr<StoryMarbleSchedule> asset;
};

struct ContentSet {
    StorySoundObject soundObject;     // SoundManager.soundObject
    StoryDataObject storyData;        // StoryManager.storyData
    FoodInfoSoundData foodInfoData;   // SoundManager.foodInfoData
    StorySoundData soundData;         // SoundManager.soundData
    MarbleCatalogue marbleCatalogue;  // FoodMarbleInfoScreen.marbleAsset (empty without the file)
    std::vector<ScheduleAsset> schedules;

    // The path a schedule asset was loaded from; empty for an unknown pointer.
    std::string SchedulePath(const StoryMarbleSchedule* schedule) const {
        for (const ScheduleAsset& s : schedules)
            if (s.asset.get() == schedule) return s.path;
        return {};
    }
};

}  // namespace Nomvale
