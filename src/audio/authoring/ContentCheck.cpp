/*
 * Compares loaded content records with each other and with the string tables and food catalogue in
 * the asset store, and appends each mismatch to a list of problems. One entry point loads the
 * content itself and also reports broken string references; the other takes a set already loaded
 * and leaves those references to its caller. Both build a Checker for a single run, which reads
 * the catalogue first and then walks stories, marbles and schedules. Tables are read when first
 * needed and kept for the rest of the run.
 */
#include "audio/authoring/ContentCheck.h"

#include <filesystem>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/localization/StringTable.h"
#include "platform/serialize/DataReader.h"
#include "story/content/ContentLoader.h"
#include "story/content/WordTimingFile.h"

namespace Nomvale {
namespace {

constexpr std::string_view kCatalogueFile = "foods/catalogue.json";
constexpr std::string_view kMarbleNamesTable = "Marbles";

// Builds the field paths used in reports: at("stories", 2) gives "stories[2]", and nested calls
// give paths such as "stories[2].storyPages[0]".
std::string at(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Holds references to the store and the problem list, so it must not outlive either. With
// reportStrings false only the reports about string references are dropped; the other checks still
// run.
class Checker {
public:
    Checker(platform::AssetStore& store, std::vector<ContentProblem>& problems, bool reportStrings)
        : store_(store), problems_(problems), reportStrings_(reportStrings) {}

    void run(const ContentSet& set) {
        // Has to come first, because checkFood skips its work while no catalogue is loaded. The
        // order of the other three only sets the order of the reports.
        readCatalogue();
        checkStories(set);
        checkMarbles(set);
        checkSchedules(set);
    }

private:
    void problem(std::string_view file, std::string field, std::string message) {
        problems_.push_back(
            {.file = ContentLoader::Label(file), .field = std::move(field), .message = std::move(message)});
    }

    // The table of that name, read once; nullptr when unreadable (the reason in `error`).
    const platform::StringTable* table(const std::string& name, std::string& error) {
        auto it = tables_.find(name);
        if (it == tables_.end()) {
            Table t;
            const std::filesystem::path file = store_.resolve(tablePath(name));
            // Tested before reading so that an absent file gets its own message, apart from the
            // errors of a malformed table.
            if (!std::filesystem::is_regular_file(file)) {
                t.error = "missing file";
            } else {
                try {
                    t.table = platform::StringTable::read(file);
                } catch (const platform::StringTableError& e) {
                    t.error = e.what();
                }
            }
            // A failed read is stored as well, so a broken file is tried once and each later
            // reference to it gets the same reason.
            it = tables_.emplace(name, std::move(t)).first;
        }
        error = it->second.error;
        // The pointer stays valid while other tables are added, because std::map does not move its
        // elements on insertion.
        return it->second.table ? &*it->second.table : nullptr;
    }
    static std::string tablePath(const std::string& name) { return "strings/" + name + ".csv"; }

    // The English text of a reference, or nullopt (reported against `file`/`field` unless
    // the game's check reports references).
    std::optional<std::string> english(const platform::LocalizedString& ref, std::string_view file,
                                       const std::string& field) {
        if (ref.empty()) return std::nullopt;  // reported by the loader
        std::string error;
        const platform::StringTable* t = table(ref.tableName, error);
        if (!t) {
            // The result is nullopt whether or not this is reported, so callers skip checks that
            // need the text.
            if (reportStrings_) problem(file, field, ContentLoader::Label(tablePath(ref.tableName)) + ": " + error);
            return std::nullopt;
        }
        if (!t->hasEntry(ref.entryKey)) {
            if (reportStrings_) problem(file, field, "no entry " + ref.entryKey + " in table " + ref.tableName);
            return std::nullopt;
        }
        // An entry without English text gives an empty string and not nullopt, so checkStories
        // still compares the page's stop times with it.
        const std::string* found = t->find(ref.entryKey, platform::LocaleIdentifier("en"));
        std::string text = found ? *found : std::string();
        if (text.empty() && reportStrings_)
            problem(file, field, "entry " + ref.tableName + "/" + ref.entryKey + " has no English text");
        return text;
    }

    void checkStories(const ContentSet& set) {
        const std::string_view file = ContentLoader::kStoryDataObjectFile;
        for (std::size_t s = 0; s < set.storyData.stories.size(); ++s) {
            const StoryData& story = set.storyData.stories[s];
            const std::string path = at("stories", s);
            // The title is looked up only for the reports this may produce; its text is not used.
            english(story.storyTitle, file, path + ".storyTitle");
            for (std::size_t p = 0; p < story.storyPages.size(); ++p) {
                const StoryPageObject& page = story.storyPages[p];
                const std::string pagePath = at(path + ".storyPages", p);
                const std::optional<std::string> text = english(page.storyText, file, pagePath + ".storyText");
                // Word timing can be compared only when the page has both a readable text and a
                // timing asset.
                if (!text || !page.textAsset) continue;
                const auto times = WordTimingFile::Parse(page.textAsset->text);
                if (!times) continue;  // reported by the loader
                const std::size_t words = WordTimingFile::SplitWords(*text).size();
                // Each word needs exactly one stop time. A text that splits into 3 words with 4
                // stop times is reported as "has 4 stop times for the 3 words of" its table and
                // entry.
                if (times->size() != words)
                    problem(file, pagePath + ".textAsset",
                            page.textAsset->path + " has " + std::to_string(times->size()) + " stop times for the " +
                                std::to_string(words) + " words of " + page.storyText.tableName + "/" +
                                page.storyText.entryKey);
            }
        }
    }

    void readCatalogue() {
        // The reader gets the same list, so its own findings about the catalogue land among the
        // other problems.
        platform::DataReader reader(ContentLoader::Label(kCatalogueFile), problems_);
        const std::optional<nlohmann::json> doc = reader.readContentJson(store_.contentRoot(), kCatalogueFile);
        if (doc && !doc->is_array()) reader.problem("", "expected a list of foods");
        // Leaves haveCatalogue_ false, so an unusable catalogue does not turn each marble into an
        // unknown food.
        if (!doc || !doc->is_array()) return;
        for (std::size_t i = 0; i < doc->size(); ++i) {
            const nlohmann::json& food = (*doc)[i];
            const std::string path = platform::DataReader::elementPath("", i);
            std::string name;
            int type = 0;
            // "emoji" is among the keys named here although its value is not read.
            if (!reader.object(food, path, {"name", "type", "emoji"})) continue;
            // Fetched outside the condition below, whose && chain stops at the first failure. This
            // way a faulty name does not keep the type from being looked up.
            const nlohmann::json* t = reader.required(food, path, "type");
            // A food is stored only when name and type both read correctly. If a name occurs
            // twice, the later type replaces the earlier.
            if (reader.required(food, path, "name") && reader.read(food, path, "name", name) && t &&
                reader.readEnum(*t, path + ".type", type, platform::EnumNames<MarbleType>::entries))
                catalogue_[name] = static_cast<MarbleType>(type);
        }
        // Set even when single foods were skipped as faulty; marbles that use such a food are then
        // reported as not in the catalogue.
        haveCatalogue_ = true;
    }

    void checkMarbles(const ContentSet& set) {
        const std::string_view file = ContentLoader::kStorySoundObjectFile;
        std::string error;
        const platform::StringTable* names = table(std::string(kMarbleNamesTable), error);
        // Reported once, whatever reportStrings_ says. The display name test below is then skipped
        // for each marble.
        if (!names) problem(tablePath(std::string(kMarbleNamesTable)), "", error);
        for (std::size_t s = 0; s < set.soundObject.storyWiseData.size(); ++s) {
            const StoryWiseSoundData& story = set.soundObject.storyWiseData[s];
            for (std::size_t g = 0; g < story.GameSounds.size(); ++g) {
                const std::vector<MarbleAsset>& assets = story.GameSounds[g].marbleAssets;
                const std::string path = at(at("storyWiseData", s) + ".GameSounds", g) + ".marbleAssets";
                // Schedule entries pair with games by position. Without a schedule, or with one
                // too short to reach game g, this is null and the comparisons are skipped.
                const MarbleSchedlue* schedule =
                    story.marbleSchedule && g < story.marbleSchedule->storyMarblesSchedule.size()
                        ? &story.marbleSchedule->storyMarblesSchedule[g]
                        : nullptr;
                // A difference in length is reported once for the game, and the marbles are still
                // compared as far as both lists reach. With 5 marbles against 4 scheduled, indices
                // 0 to 3 are compared and index 4 gets only the name and food checks.
                if (schedule && schedule->marbles.size() != assets.size())
                    problem(file, path,
                            std::to_string(assets.size()) + " marbles but the schedule lists " +
                                std::to_string(schedule->marbles.size()) + "; run nomvale-author assign");
                for (std::size_t i = 0; i < assets.size(); ++i) {
                    const MarbleInfo& info = assets[i].marbleInfo;
                    const std::string field = at(path, i) + ".marbleInfo";
                    if (info.name.empty()) continue;  // reported by the loader
                    if (schedule && i < schedule->marbles.size() && !(schedule->marbles[i] == info))
                        problem(file, field,
                                info.name + " (" + std::string(ToString(info.type)) + ") but the schedule lists " +
                                    schedule->marbles[i].name + " (" +
                                    std::string(ToString(schedule->marbles[i].type)) + "); run nomvale-author assign");
                    // The marble's name is itself the entry key in the names table, so renaming a
                    // marble means renaming its entry too.
                    if (names && !names->hasEntry(info.name))
                        problem(file, field,
                                "no display name " + info.name + " in table " + std::string(kMarbleNamesTable));
                    checkFood(info, file, field);
                }
            }
        }
    }

    // Gives at most one report for a marble: either the name is unknown or its type differs from
    // the catalogue's. Shared by the story marbles and the schedules, with file and field telling
    // which one is wrong.
    void checkFood(const MarbleInfo& info, std::string_view file, const std::string& field) {
        if (!haveCatalogue_) return;
        const auto food = catalogue_.find(info.name);
        if (food == catalogue_.end())
            problem(file, field, info.name + " is not a food of " + ContentLoader::Label(kCatalogueFile));
        else if (food->second != info.type)
            problem(file, field,
                    info.name + " is " + std::string(ToString(info.type)) + " here but " +
                        std::string(ToString(food->second)) + " in the catalogue");
    }

    void checkSchedules(const ContentSet& set) {
        // Schedules are checked in their own right, so a wrong food is reported against the
        // schedule file as well as against the story sounds that use it. Relies on each entry
        // holding a loaded schedule.
        for (const ScheduleAsset& asset : set.schedules)
            for (std::size_t p = 0; p < asset.asset->storyMarblesSchedule.size(); ++p) {
                const std::vector<MarbleInfo>& marbles = asset.asset->storyMarblesSchedule[p].marbles;
                for (std::size_t i = 0; i < marbles.size(); ++i)
                    checkFood(marbles[i], asset.path, at(at("storyMarblesSchedule", p) + ".marbles", i));
            }
    }

    platform::AssetStore& store_;
    std::vector<ContentProblem>& problems_;
    bool reportStrings_;
    // Holds either a table or the reason it could not be read; error stays empty after a
    // successful read.
    struct Table {
        std::optional<platform::StringTable> table;
        std::string error;
    };
    std::map<std::string, Table> tables_;
    std::map<std::string, MarbleType> catalogue_;
    // Tells a catalogue that could not be used from one that was read but holds no foods.
    bool haveCatalogue_ = false;
};

}  // namespace

// Loading and checking fill the same list, so the loader's problems come first. An empty result
// means that neither found anything.
std::vector<ContentProblem> ContentCheck::Run(platform::AssetStore& store) {
    std::vector<ContentProblem> problems;
    const ContentSet set = ContentLoader::Load(store, ContentUse::Play, problems);
    Checker(store, problems, true).run(set);
    return problems;
}

// Appends to the caller's list without clearing it, so problems from loading the set are kept.
void ContentCheck::Run(platform::AssetStore& store, const ContentSet& set, std::vector<ContentProblem>& problems) {
    Checker(store, problems, false).run(set);
}

}  // namespace Nomvale
