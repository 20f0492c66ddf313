#pragma once
// Authoring tool that tags picture files with a suffix: every picture in `sprites` is
// renamed from <name>.<ext> to <name>_<sName>.<ext> in its folder (so "milk.png" with
// sName "Dairy" becomes "milk_Dairy.png"; the name comparison of FindVocals ignores the
// part after "_"). A picture whose new name is taken is left alone and reported.
// Run by nomvale-author, never by the game.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Nomvale {

class FindSprites {
public:
    std::vector<std::filesystem::path> sprites;
    std::string sName;

    // Renames the files; returns one line per picture: "old -> new", or why it was skipped.
    std::vector<std::string> Start();

    static std::string RenamedName(std::string_view name, std::string_view sName) {
        return std::string(name) + "_" + std::string(sName);
    }
};

}  // namespace Nomvale
