/*
 * Walks the content folder and gathers what fails to load into one list of problems. Run reads the
 * records, compares their strings with the tables, reads the tables, loads the scenes through
 * SceneChecks and decodes the pictures; each step appends to the same vector, so the order of the
 * steps is the order of the list. A bad file is reported and the next one is read. SceneChecks
 * also remembers which files the scenes reached, so that the rest can be loaded alone.
 */
#include "app/GameContentCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/GameSetup.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/localization/StringTable.h"
#include "platform/serialize/DataReader.h"
#include "story/content/ContentLoader.h"

namespace Nomvale {
namespace fs = std::filesystem;
namespace {

// Content paths of the regular files under `folders` of `root` whose extension is one of
// `extensions`, sorted.
std::vector<std::string> filesUnder(const fs::path& root, std::initializer_list<const char*> folders,
                                    std::initializer_list<const char*> extensions) {
    std::vector<std::string> found;
    for (const char* folder : folders) {
        // A missing folder sets ec and adds no files.
        std::error_code ec;
        // An empty folder name stands for root itself, as CheckPictures uses it.
        const fs::path start = folder[0] ? root / folder : root;
        for (auto it = fs::recursive_directory_iterator(start, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            // Compared as written, so ".PNG" does not match ".png".
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file(ec) &&
                std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; }))
                found.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    // Directory order is unspecified, so sorting makes the reports repeatable. It also puts equal
    // paths side by side for unique, in case the folders overlap.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Loads scene files into engines of their own, as the game would, headless.
class SceneChecks {
public:
    // The process id in the folder name keeps two checks that run at once out of each other's
    // data. All the engines of one SceneChecks share the folder.
    SceneChecks(const fs::path& root, std::vector<platform::FileProblem>& problems)
        : root_(root),
          dataDir_(fs::temp_directory_path() / ("nomvale-check-" + std::to_string(::getpid()))),
          problems_(problems) {}
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    ~SceneChecks() {
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
    }
    SceneChecks(const SceneChecks&) = delete;
    SceneChecks& operator=(const SceneChecks&) = delete;

    // Scenes go first: their loads fill reached_, and only then is it known which pieces are left
    // over. The counters go up for each load tried, also for one that finds problems.
    void run(GameContentCheck::Counts& counts) {
        std::vector<std::string> pieces, unreadable;
        for (const std::string& file : filesUnder(root_, {"scenes", "templates", "test"}, {".json"})) {
            switch (kindOf(file)) {
                case Kind::Scene:
                    load(file, false);
                    ++counts.scenes;
                    break;
                case Kind::Piece:
                    // Pieces under test/ are not loaded alone, while scenes there are loaded like
                    // the others.
                    if (!file.starts_with("test/")) pieces.push_back(file);
                    break;
                case Kind::Unreadable:
                    unreadable.push_back(file);
                    break;
            }
        }
        // reached_ can still grow here. If a.json includes b.json, loading a first means that b is
        // skipped; if b includes a, both are loaded alone.
        for (const std::string& file : pieces)
            if (!reached_.count(file)) {
                load(file, true);
                ++counts.alone;
            }
        // One that a scene includes was reported there, with the scene.
        for (const std::string& file : unreadable)
            if (!reached_.count(file)) load(file, false);
        counts.files = int(reached_.size());
    }

private:
    // A scene holds "objects" or "templates"; a piece (a screen, a page, a template) is one
    // object.
    enum class Kind { Scene, Piece, Unreadable };
    // Problems of this first reading are dropped, since load opens the file again and collects its
    // own. A document that is not an object, such as a list, counts as a Scene and so also goes
    // through load.
    Kind kindOf(const std::string& file) const {
        std::vector<platform::FileProblem> ignored;
        platform::DataReader reader(file, ignored);
        const std::optional<nlohmann::json> doc = reader.readContentJson(root_, file);
        if (!doc) return Kind::Unreadable;
        return doc->is_object() && !doc->contains("objects") && !doc->contains("templates") ? Kind::Piece : Kind::Scene;
    }

    // Each call builds an engine that lives until the call ends. alone is passed on to
    // LoadGameScene and also decides whether the messages get the note below.
    void load(const std::string& file, bool alone) {
        platform::EngineOptions options;
        options.headless = true;
        options.volatileSettings = true;
        options.contentDir = root_;
        options.dataDir = dataDir_;
        platform::Engine engine(options, std::make_unique<platform::FixedClock>());
        platform::PlatformConfig config;
        config.headless = true;
        std::string error;
        if (!platform::installPlatform(engine, config, error)) {
            problems_.push_back({.file = file, .message = "cannot be loaded: " + error});
            return;
        }
        RegisterGameComponents();
        std::vector<platform::FileProblem> found;
        LoadGameScene(engine, file, found, &reached_, alone);
        for (platform::FileProblem& p : found) {
            // A file two scenes include is reported once.
            const std::string line = p.toString();
            // The line was made before the note is added to the message, so a problem already met
            // through a scene is recognised when a piece loaded alone brings it up again.
            if (!seen_.insert(line).second) continue;
            if (alone) p.message += " (no scene uses " + file + "; it was loaded on its own)";
            problems_.push_back(std::move(p));
        }
    }

    fs::path root_;
    fs::path dataDir_;
    std::vector<platform::FileProblem>& problems_;
    // Filled by LoadGameScene over all the loads; run uses it to choose what to load alone and to
    // set counts.files.
    std::set<std::string> reached_;
    std::set<std::string> seen_;  // problems reported, as lines
};

// Every picture of the content opens as the game opens it (a known format, within the
// size the game draws, every pixel readable).
int CheckPictures(platform::AssetStore& store, std::vector<platform::FileProblem>& problems) {
    const std::vector<std::string> pictures = filesUnder(store.contentRoot(), {""}, {".png", ".jpg", ".jpeg"});
    for (const std::string& picture : pictures)
        if (!store.decodes(picture))
            problems.push_back({.file = ContentLoader::Label(picture), .message = store.lastError()});
    return int(pictures.size());
}

}  // namespace

std::string GameContentCheck::Counts::describe() const {
    return std::to_string(files) + " scene, screen and template file(s) (" + std::to_string(scenes) +
           " scene(s) loaded whole, " + std::to_string(alone) + " file(s) no scene uses loaded alone), " +
           std::to_string(tables) + " string table(s), " + std::to_string(pictures) + " picture(s)";
}

// Only .csv files directly in the folder are read, not those of subfolders. A table that cannot be
// read still counts in the result, and a missing folder gives 0.
int GameContentCheck::CheckStringTables(const fs::path& folder, std::vector<platform::FileProblem>& problems) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec))
        if (item.path().extension() == ".csv") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string label = ContentLoader::Label("strings/" + file.filename().string());
        try {
            // A broken table throws here, which skips the cell check: a table gives either its
            // reading problems or its empty cells, not both.
            const platform::StringTable table = platform::StringTable::read(file);
            // An empty cell is a blank label, or another language's text, in front of a child.
            for (const std::string& key : table.entryKeys())
                for (const platform::LocaleIdentifier& locale : table.locales())
                    if (!table.find(key, locale))
                        problems.push_back(
                            {.file = label,
                             .line = table.line(key),
                             .message = "the entry \"" + key + "\" has no \"" + locale.code() + "\" text"});
        } catch (const platform::StringTableError& e) {
            for (platform::FileProblem p : e.problems()) {
                p.file = label;
                problems.push_back(std::move(p));
            }
        }
    }
    return int(files.size());
}

void GameContentCheck::CheckRecordStrings(const ContentSet& set, const fs::path& folder,
                                          std::vector<platform::FileProblem>& problems) {
    // Each table is read once, at its first use. A null entry covers two cases that are told apart
    // below: no file, and a file that could not be read as a table.
    std::map<std::string, std::optional<platform::StringTable>, std::less<>> tables;  // nullopt: unreadable
    auto check = [&](const platform::LocalizedString& ref, const std::string& field) {
        if (ref.empty()) return;  // reported by the loader
        auto it = tables.find(ref.tableName);
        const fs::path file = folder / (ref.tableName + ".csv");
        if (it == tables.end()) {
            std::optional<platform::StringTable> table;
            try {
                if (std::error_code ec; fs::is_regular_file(file, ec)) table = platform::StringTable::read(file);
            } catch (const platform::StringTableError&) {}
            it = tables.emplace(ref.tableName, std::move(table)).first;
        }
        const std::string records = ContentLoader::Label(ContentLoader::kStoryDataObjectFile);
        std::error_code ec;
        // Null without a file is a missing table, reported for every string that names it. Null
        // with a file present is a broken table, about which nothing is added here because
        // CheckStringTables lists its problems.
        if (!it->second && !fs::is_regular_file(file, ec))
            problems.push_back(
                {.file = records,
                 .field = field,
                 .message = ContentLoader::Label("strings/" + ref.tableName + ".csv") + ": missing file"});
        else if (it->second && !it->second->hasEntry(ref.entryKey))
            problems.push_back({.file = records,
                                .field = field,
                                .message = "no entry " + ref.entryKey + " in table " + ref.tableName});
    };
    for (std::size_t s = 0; s < set.storyData.stories.size(); ++s) {
        const StoryData& story = set.storyData.stories[s];
        // Indexes count from 0: the text of the third page of the second story is
        // stories[1].storyPages[2].storyText.
        const std::string path = "stories[" + std::to_string(s) + "]";
        check(story.storyTitle, path + ".storyTitle");
        for (std::size_t p = 0; p < story.storyPages.size(); ++p)
            check(story.storyPages[p].storyText, path + ".storyPages[" + std::to_string(p) + "].storyText");
    }
}

ContentSet GameContentCheck::Run(platform::AssetStore& store, std::vector<platform::FileProblem>& problems,
                                 Counts* counts) {
    Counts c;
    ContentSet set = ContentLoader::Load(store, ContentUse::Play, problems);
    CheckRecordStrings(set, store.resolve("strings"), problems);
    c.tables = CheckStringTables(store.resolve("strings"), problems);
    // The temporary is destroyed at the end of this statement, which removes its data folder
    // before the pictures are read.
    SceneChecks(store.contentRoot(), problems).run(c);
    c.pictures = CheckPictures(store, problems);
    if (counts) *counts = c;
    return set;
}

}  // namespace Nomvale
