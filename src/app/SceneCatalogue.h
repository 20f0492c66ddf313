#pragma once
// The scenes `nomvale --scene NAME` opens by name: every scene file directly in the
// content folder's scenes/ and scenes/demos/ folders, named by its file name without
// ".json" ("game", "showcase", "fish-eye"). Where two files share a name the one in
// scenes/ wins. An argument ending in ".json" is a file path (relative to the content
// folder, or absolute) and is used as it stands. The catalogue reads the folders once,
// when it is made.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nomvale {

class SceneCatalogue {
public:
    struct Entry {
        std::string name;
        std::filesystem::path file;  // relative to the content folder
    };

    explicit SceneCatalogue(const std::filesystem::path& contentRoot);

    // Sorted by name.
    const std::vector<Entry>& entries() const { return entries_; }
    // The file to load for a --scene argument (a name, or a FILE.json path relative to the
    // content folder that stays in it); nullopt with `error` set otherwise.
    std::optional<std::filesystem::path> resolve(std::string_view argument, std::string& error) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace Nomvale
