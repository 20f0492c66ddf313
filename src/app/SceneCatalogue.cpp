/*
 * Scans two folders into a list of names and relative paths, which resolve later searches without
 * reading the disk again; a path argument bypasses the list.
 */
#include "app/SceneCatalogue.h"

#include <algorithm>

#include "platform/serialize/DataReader.h"

namespace Nomvale {

SceneCatalogue::SceneCatalogue(const std::filesystem::path& contentRoot) {
    for (const char* folder : {"scenes", "scenes/demos"}) {
        std::vector<Entry> found;
        std::error_code ec;
        // With the error code passed in, a folder that cannot be opened yields an empty range
        // instead of an exception, so it adds no entries.
        for (const auto& item : std::filesystem::directory_iterator(contentRoot / folder, ec)) {
            const std::filesystem::path& path = item.path();
            if (!item.is_regular_file(ec) || path.extension() != ".json") continue;
            const std::string name = path.stem().string();
            // Looks only at entries merged from the earlier folder, so scenes/ wins whatever order
            // the directory is read in.
            const bool taken =
                std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
            if (!taken) found.push_back({name, std::filesystem::path(folder) / path.filename()});
        }
        entries_.insert(entries_.end(), found.begin(), found.end());
    }
    // Directory order is unspecified; sorting unique names makes the listing repeatable.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

std::optional<std::filesystem::path> SceneCatalogue::resolve(std::string_view argument, std::string& error) const {
    if (argument.ends_with(".json")) {
        // An empty string means the path is acceptable, so success also clears error.
        error = platform::contentPathProblem(argument);
        if (!error.empty()) return std::nullopt;
        return std::filesystem::path(argument);
    }
    for (const Entry& e : entries_)
        if (e.name == argument) return e.file;
    error = "no scene named \"" + std::string(argument) + "\" (named scenes:";
    for (const Entry& e : entries_) error += " " + e.name;
    error += "; or give a FILE.json)";
    return std::nullopt;
}

}  // namespace Nomvale
