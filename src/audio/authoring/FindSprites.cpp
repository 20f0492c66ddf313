/*
 * Renames the listed pictures one by one, taking file errors as codes rather than exceptions, so a
 * failed rename becomes a report line and the remaining pictures are still handled.
 */
#include "audio/authoring/FindSprites.h"

#include <system_error>

namespace Nomvale {

std::vector<std::string> FindSprites::Start() {
    namespace fs = std::filesystem;
    std::vector<std::string> report;
    for (const fs::path& from : sprites) {
        const fs::path to = from.parent_path() / (RenamedName(from.stem().string(), sName) + from.extension().string());
        std::error_code ec;
        if (!fs::is_regular_file(from, ec)) {
            report.push_back(from.string() + ": no such picture, skipped");
        } else if (fs::exists(to, ec)) {
            // The name is tested beforehand because fs::rename can replace an existing file
            // without an error.
            report.push_back(from.string() + ": " + to.string() + " already exists, skipped");
        } else {
            fs::rename(from, to, ec);
            report.push_back(ec ? from.string() + ": " + ec.message() : from.string() + " -> " + to.string());
        }
    }
    return report;
}

}  // namespace Nomvale
