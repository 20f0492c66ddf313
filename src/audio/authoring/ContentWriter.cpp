/*
 * Turns loaded content records into ordered JSON and stores them under the content root. Each
 * ToJson overload goes through one template that lets the record's own visitFields drive a JSON
 * writer, so keys and their order come from the field declarations. Write handles the fixed record
 * files first, then one file per schedule, and collects the paths whose text differed.
 */
#include "audio/authoring/ContentWriter.h"

#include "platform/serialize/JsonFields.h"
#include "platform/serialize/JsonLayout.h"
#include "story/content/ContentLoader.h"

namespace Nomvale {
namespace {

using Json = nlohmann::ordered_json;

// A record as its field declaration writes it; a schedule link as the schedule's path.
template <class Record>
Json write(const Record& record, const ContentSet* owner = nullptr) {
    platform::OrderedJsonFieldWriter writer(
        [](platform::GameObject*) { return Json(nullptr); },
        [owner](const platform::LinkSlot& link) {
            // The cast is unchecked, so a link field visited here must point at a
            // StoryMarbleSchedule. Without an owner to look the path up in, the link is written as
            // null.
            const std::string path =
                owner ? owner->SchedulePath(static_cast<const StoryMarbleSchedule*>(link.target())) : std::string();
            return path.empty() ? Json(nullptr) : Json(path);
        });
    // Visitors take fields by reference; a writer only reads them.
    const_cast<Record&>(record).visitFields(writer);
    return writer.result();
}

}  // namespace

Json ContentWriter::ToJson(const StorySoundObject& object, const ContentSet& owner) { return write(object, &owner); }
Json ContentWriter::ToJson(const MarbleAsset& marble) { return write(marble); }
Json ContentWriter::ToJson(const StoryDataObject& object) { return write(object); }
Json ContentWriter::ToJson(const FoodInfoSoundData& data) { return write(data); }
Json ContentWriter::ToJson(const StorySoundData& data) { return write(data); }
Json ContentWriter::ToJson(const StoryMarbleSchedule& schedule) { return write(schedule); }

std::vector<std::string> ContentWriter::Write(const ContentSet& set, const std::filesystem::path& contentRoot) {
    std::vector<std::string> changed;
    auto put = [&](std::string_view path, const Json& json) {
        if (JsonLayout::WriteIfChanged((contentRoot / path).string(), JsonLayout::Dump(json)))
            changed.emplace_back(path);
    };
    put(ContentLoader::kStorySoundObjectFile, ToJson(set.soundObject, set));
    put(ContentLoader::kStoryDataObjectFile, ToJson(set.storyData));
    put(ContentLoader::kFoodInfoSoundDataFile, ToJson(set.foodInfoData));
    put(ContentLoader::kStorySoundDataFile, ToJson(set.soundData));
    // The asset is dereferenced without a test, so every schedule in the set must hold a record.
    for (const ScheduleAsset& s : set.schedules) put(s.path, ToJson(*s.asset));
    return changed;
}

}  // namespace Nomvale
