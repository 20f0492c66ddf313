// nomvale-save: reads and writes collection save files (MarbleData.no) for parents and
// support. See usage() below.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "collection/SaveData.h"
#include "collection/SaveSystem.h"

namespace {

using Nomvale::SaveSystem::CollectedMarbleList;
using Nomvale::SaveSystem::SaveSystem;

constexpr int kBadUsage = 2;
constexpr int kFailed = 1;

void usage(std::ostream& out) {
    out << "usage: nomvale-save dump FILE\n"
           "       nomvale-save write FILE [NAME...]\n"
           "       nomvale-save append IN OUT NAME...\n"
           "\n"
           "Reads and writes the game's collection save file (MarbleData.no in the data folder).\n"
           "  dump    prints the collected marble names, one per line, or \"null\" for a file\n"
           "          that holds no list\n"
           "  write   writes FILE with these names (an empty list without names)\n"
           "  append  reads IN, adds the names it does not hold yet, writes OUT (may be IN)\n"
           "Names are MarbleInfo names, exact and case-sensitive; a name is kept once.\n"
           "Files are replaced atomically. Exit status: 0 done, 1 unreadable or invalid file or\n"
           "failed write, 2 bad usage.\n";
}

int fail(const std::string& message) {
    std::cerr << "nomvale-save: " << message << '\n';
    return kFailed;
}

bool load(const std::string& file, SaveData& data) {
    std::string why;
    auto loaded = SaveSystem::ReadFile(file, &why);
    if (!loaded) {
        fail(why);
        return false;
    }
    data = std::move(*loaded);
    return true;
}

int save(const SaveData& data, const std::string& file) {
    std::string why;
    if (!SaveSystem::WriteFile(data, file, &why)) return fail("cannot write " + file + ": " + why);
    return 0;
}

void addNames(SaveData& data, const std::vector<std::string>& names) {
    if (!data.collectedMarble) data.collectedMarble.emplace();
    for (const std::string& name : names) data.collectedMarble->AddIfMissing(name);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        usage(std::cout);
        return 0;
    }
    const std::string_view command = args.empty() ? std::string_view{} : std::string_view{args[0]};
    if (command == "dump" && args.size() == 2) {
        SaveData data;
        if (!load(args[1], data)) return kFailed;
        if (!data.collectedMarble) {
            std::cout << "null\n";
        } else {
            for (const std::string& name : data.collectedMarble->names()) std::cout << name << '\n';
        }
        return std::cout.flush() ? 0 : kFailed;
    }
    if (command == "write" && args.size() >= 2) {
        SaveData data;
        addNames(data, {args.begin() + 2, args.end()});
        return save(data, args[1]);
    }
    if (command == "append" && args.size() >= 4) {
        SaveData data;
        if (!load(args[1], data)) return kFailed;
        addNames(data, {args.begin() + 3, args.end()});
        return save(data, args[2]);
    }
    usage(std::cerr);
    return kBadUsage;
}
