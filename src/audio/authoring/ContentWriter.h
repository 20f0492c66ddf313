#pragma once
// Writes content records back to their files under content/ in the layout ContentLoader
// reads, driven by the same field declarations (RecordFields.cpp; JsonLayout does the
// formatting), for the authoring tools. Asset references are
// written as the paths the assets were loaded from; a null reference is written as null.
// Files whose text would not change are left alone.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "story/content/ContentSet.h"

namespace Nomvale {

class ContentWriter {
public:
    static nlohmann::ordered_json ToJson(const StorySoundObject& object, const ContentSet& owner);
    static nlohmann::ordered_json ToJson(const StoryDataObject& object);
    static nlohmann::ordered_json ToJson(const FoodInfoSoundData& data);
    static nlohmann::ordered_json ToJson(const StorySoundData& data);
    static nlohmann::ordered_json ToJson(const StoryMarbleSchedule& schedule);
    static nlohmann::ordered_json ToJson(const MarbleAsset& marble);

    // Writes every record of `set` under `contentRoot`; returns the paths (relative to the
    // content root) of the files that changed.
    static std::vector<std::string> Write(const ContentSet& set, const std::filesystem::path& contentRoot);
};

}  // namespace Nomvale
