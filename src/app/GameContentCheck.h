#pragma once
// Loads everything the game loads, as the game loads it, and lists every problem, for
// `nomvale --check` and `nomvale-author check` (which adds the authoring checks):
//   - the content records, read as InstallGame reads them, and every story title and page
//     text they name an entry of an existing table;
//   - every string table under strings/, read whole, with text in every language column;
//   - every scene file under scenes/ and test/ that holds "objects" (a scene), loaded whole
//     as `--scene` opens it, with the game's components; then every screen, page or
//     template file (one object) under scenes/ and templates/ that no scene reached,
//     loaded on its own. Loading checks each file's fields, references, includes and
//     templates, every authored call (its method, target and component) and every
//     localized label (its table and entry), as at start-up;
//   - every picture (.png, .jpg) under the content folder, opened as the game opens it,
//     at most AssetStore::kMaxPictureSide pixels a side.
// Each scene file is loaded into an engine of its own, headless, with settings in memory.
// An empty result means the game will start and find everything.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/serialize/FileProblem.h"
#include "story/content/ContentSet.h"

namespace Nomvale {

class GameContentCheck {
public:
    // What a run read.
    struct Counts {
        int scenes = 0;    // scene files loaded whole
        int files = 0;     // scene, screen and template files read in all
        int alone = 0;     // of those, loaded on their own (no scene reached them)
        int tables = 0;    // string tables
        int pictures = 0;  // pictures decoded
        std::string describe() const;
    };

    // Problems of the content under `store`'s root, appended to `problems` in the order
    // above; the records as read (their assets live in `store`).
    static ContentSet Run(platform::AssetStore& store, std::vector<platform::FileProblem>& problems,
                          Counts* counts = nullptr);

    // Every table under `folder` read whole, and every empty cell of a language column;
    // problems name the file as "content/strings/<Table>.csv" and the line.
    // Every localized string of the records (story titles, page texts) names an entry of
    // a table under `folder` (a table that is there but broken is reported by
    // CheckStringTables).
    static void CheckRecordStrings(const ContentSet& set, const std::filesystem::path& folder,
                                   std::vector<platform::FileProblem>& problems);
    // Returns the number of tables.
    static int CheckStringTables(const std::filesystem::path& folder, std::vector<platform::FileProblem>& problems);
};

}  // namespace Nomvale
