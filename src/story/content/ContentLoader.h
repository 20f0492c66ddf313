#pragma once
// Reads the content records under content/records/ at start and checks them, so that play
// code can index them by the conventions of ContentConventions.h without checks.
//
//   records/StorySoundObject.json    -> ContentSet.soundObject  (SoundManager.soundObject)
//   records/StoryDataObject.json     -> ContentSet.storyData    (StoryManager.storyData)
//   records/FoodInfoSoundData.json   -> ContentSet.foodInfoData (SoundManager.foodInfoData)
//   records/StorySoundData.json      -> ContentSet.soundData    (SoundManager.soundData)
//   records/schedules/*.json         -> ContentSet.schedules (referenced by marbleSchedule)
//
// Each file is read by its record's field declaration (RecordFields.cpp) through the
// platform's data-file reader, so a misspelt or mistyped field is a problem like any other.
// Clips, pictures and text files are referred to by path under content/ and loaded through
// the platform::AssetStore, whose objects the records then point at. A record field that
// names a file which is missing or unreadable is always a problem. For play, every count
// the readers rely on and every clip and picture they read must be there as well (null is
// a problem); for authoring (ContentUse::Authoring) counts are not enforced and null
// entries are allowed, since the authoring tools fill them in.
//
// Usage at start:  platform::AssetStore store(root);
//                  Nomvale::ContentSet content = Nomvale::ContentLoader::Load(store);
// A broken file throws ContentError, whose message names every file and field at fault.

#include <string_view>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "story/content/ContentProblem.h"
#include "story/content/ContentSet.h"

namespace Nomvale {

enum class ContentUse { Play, Authoring };

class ContentLoader {
public:
    static constexpr std::string_view kStorySoundObjectFile = "records/StorySoundObject.json";
    static constexpr std::string_view kStoryDataObjectFile = "records/StoryDataObject.json";
    static constexpr std::string_view kFoodInfoSoundDataFile = "records/FoodInfoSoundData.json";
    static constexpr std::string_view kStorySoundDataFile = "records/StorySoundData.json";
    // Written by the authoring tool's catalogue step; optional.
    static constexpr std::string_view kMarbleCatalogueFile = "records/MarbleCatalogue.json";

    // Loads and checks every content asset; throws ContentError listing every problem.
    static ContentSet Load(platform::AssetStore& store, ContentUse use = ContentUse::Play);
    // The same without throwing: problems are appended to `problems` and the set holds
    // whatever could be read (missing assets as null, unreadable records empty).
    static ContentSet Load(platform::AssetStore& store, ContentUse use, std::vector<ContentProblem>& problems);

    // How a content path is shown in messages: "content/" + path.
    static std::string Label(std::string_view path);
};

}  // namespace Nomvale
