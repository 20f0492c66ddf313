/*
 * Fills one ContentSet from the fixed record files, gathering every fault in a shared problem list
 * instead of stopping at the first. Each file is parsed to JSON and handed to its record's own
 * visitFields, which drives a field reader. A field that links to a marble schedule re-enters the
 * same read for that file, and the schedule is then shared by path. The throwing Load is a wrapper
 * that turns a non-empty list into a ContentError.
 */
#include "story/content/ContentLoader.h"

#include <filesystem>
#include <map>
#include <optional>

#include "platform/serialize/JsonFields.h"

namespace Nomvale {
namespace {

using Json = nlohmann::json;

// Reads every record file by its record's field declaration (RecordFields.cpp).
class Loader {
public:
    Loader(platform::AssetStore& store, ContentUse use, std::vector<ContentProblem>& problems)
        : store_(store), use_(use), problems_(problems) {}

    // The results of read are not looked at here: a file that fails leaves its record empty and
    // the next one is still read, so one load reports the faults of all files.
    ContentSet run() {
        read(ContentLoader::kStorySoundObjectFile, set_.soundObject);
        read(ContentLoader::kStoryDataObjectFile, set_.storyData);
        read(ContentLoader::kFoodInfoSoundDataFile, set_.foodInfoData);
        read(ContentLoader::kStorySoundDataFile, set_.soundData);
        if (std::filesystem::exists(store_.resolve(ContentLoader::kMarbleCatalogueFile)))
            read(ContentLoader::kMarbleCatalogueFile, set_.marbleCatalogue);
        // The move is needed because set_ is a member, which a plain return would copy, and its
        // schedules hold unique_ptrs. The Loader is spent afterwards.
        return std::move(set_);
    }

private:
    // Reads `file` into `record`; false when the file could not be read at all.
    template <class Record>
    bool read(std::string_view file, Record& record) {
        platform::DataReader reader(ContentLoader::Label(file), problems_);
        const std::optional<Json> doc = reader.readContentJson(store_.contentRoot(), file);
        if (!doc) return false;
        // Valid JSON of another shape still counts as readable: the record keeps its defaults, and
        // a schedule like this is kept but marked broken.
        if (!doc->is_object()) {
            reader.problem("", "expected an object");
            return true;
        }
        platform::FieldReadRules rules{.assets = &store_, .strict = use_ == ContentUse::Play};
        rules.follow = [&](platform::LinkSlot& slot, const std::string& path, const std::string& field) {
            if (slot.type() == typeid(StoryMarbleSchedule))
                slot.set(schedule(path, reader, field));
            else
                reader.problem(field, "links to this kind of record are not read");
        };
        platform::JsonFieldReader fields(*doc, "", reader, std::move(rules));
        record.visitFields(fields);
        fields.reportUnknownFields();
        return true;
    }

    // A schedule asset, read once per path however many stories name it.
    StoryMarbleSchedule* schedule(const std::string& path, platform::DataReader& owner, const std::string& field) {
        auto it = scheduleByPath_.find(path);
        if (it == scheduleByPath_.end()) {
            auto asset = std::make_unique<StoryMarbleSchedule>();
            // Comparing the list's size before and after the read tells whether this schedule
            // added problems of its own.
            const std::size_t before = problems_.size();
            const bool readable = read(path, *asset);
            it = scheduleByPath_.emplace(path, Schedule{readable ? asset.get() : nullptr, problems_.size() != before})
                     .first;
            // Moving the unique_ptr leaves the schedule itself in place, so the raw pointer cached
            // above stays valid, also when the vector grows.
            if (readable) set_.schedules.push_back({path, std::move(asset)});
        }
        // Runs on cached hits too, so each field naming a bad schedule gets its own problem while
        // the file's faults are listed once.
        if (!it->second.asset)
            owner.problem(field, "cannot read schedule " + path);
        else if (it->second.broken)
            owner.problem(field, "schedule " + path + " has problems (above)");
        return it->second.asset;
    }

    platform::AssetStore& store_;
    ContentUse use_;
    std::vector<ContentProblem>& problems_;
    ContentSet set_;
    struct Schedule {
        StoryMarbleSchedule* asset;
        bool broken;
    };
    std::map<std::string, Schedule, std::less<>> scheduleByPath_;
};

}  // namespace

std::string ContentLoader::Label(std::string_view path) { return "content/" + std::string(path); }

ContentSet ContentLoader::Load(platform::AssetStore& store, ContentUse use, std::vector<ContentProblem>& problems) {
    return Loader(store, use, problems).run();
}

ContentSet ContentLoader::Load(platform::AssetStore& store, ContentUse use) {
    std::vector<ContentProblem> problems;
    ContentSet set = Load(store, use, problems);
    if (!problems.empty()) throw ContentError(std::move(problems));
    return set;
}

}  // namespace Nomvale
