// nomvale-save: reads and writes collection save files (MarbleData.no) for parents and
// support. See usage() below.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "collection/SaveData.h"
#include "collection/SaveFileFormat.h"
#include "collection/SaveSystem.h"

namespace {

using Nomvale::SaveSystem::SaveFileFormat;
using Nomvale::SaveSystem::SaveSystem;

// Returned by main alone, when no command matches the arguments; failures found while doing the
// work give kFailed.
constexpr int kBadUsage = 2;
constexpr int kFailed = 1;

void usage(std::ostream& out) {
    out << "usage: nomvale-save dump FILE\n"
           "       nomvale-save write FILE [NAME...]\n"
           "       nomvale-save append IN OUT NAME...\n"
           "\n"
           "Reads and writes the game's collection save file (MarbleData.no in the data folder).\n"
           "  dump    prints the collected marble names, one per line, or \"null\" for a file\n"
           "          that holds no list; for a file the game cannot read (such as the\n"
           "          MarbleData.no.unreadable it keeps aside), says what is wrong with it and\n"
           "          which names can still be recovered from it\n"
           "  write   writes FILE with these names (an empty list without names)\n"
           "  append  reads IN, adds the names it does not hold yet, writes OUT (may be IN)\n"
           "Names are MarbleInfo names, exact and case-sensitive; a name is kept once.\n"
           "Files are replaced atomically. Exit status: 0 done, 1 unreadable or invalid file or\n"
           "failed write, 2 bad usage.\n";
}

// Returns the exit status so that a caller can report and leave in one statement; load() drops it
// because it answers with a bool.
int fail(const std::string& message) {
    std::cerr << "nomvale-save: " << message << '\n';
    return kFailed;
}

// Prints the reason itself, so the caller only has to return. On failure `data` keeps what it held
// before.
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

// Says why the game cannot read `file` and, when a whole collection record lies at its
// start (bytes added after it), the names it holds.
int explain(const std::string& file, const std::string& why) {
    std::cerr << "nomvale-save: the game cannot read " << why << "\n";
    std::error_code ec;
    // The error_code overloads do not throw. When file_size() fails it returns the largest
    // uintmax_t value, so such a file ends here as too large. The limit also bounds the read into
    // memory below.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > SaveSystem::kMaxFileBytes)
        return kFailed;
    // Binary mode keeps the bytes as stored; newline translation would shift the offsets reported
    // below.
    std::ifstream in(file, std::ios::binary);
    if (!in) return kFailed;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A record ends with its end-of-stream byte: try every prefix that ends with one.
    for (std::size_t end = bytes.find('\x0B'); end != std::string::npos; end = bytes.find('\x0B', end + 1)) {
        // The end byte may also occur as data inside a record, so a prefix that fails to parse
        // only moves the search on, and the shortest readable prefix wins.
        const std::optional<SaveData> data = SaveFileFormat::Read(std::string_view(bytes).substr(0, end + 1));
        if (!data) continue;
        // `end` is an index, so the record is end + 1 bytes long. With 102 bytes and the end byte
        // at index 99, the record has 100 bytes and 2 are extra.
        const std::size_t extra = bytes.size() - end - 1;
        std::cerr << "nomvale-save: its first " << end + 1 << " bytes are a whole collection record, followed by "
                  << extra << (extra == 1 ? " byte that does" : " bytes that do")
                  << " not belong to it; the record holds ";
        if (!data->collectedMarble) {
            std::cerr << "no list (null)\n";
        } else {
            std::cerr << data->collectedMarble->size() << " name(s):\n";
            for (const std::string& name : data->collectedMarble->names()) std::cerr << "  " << name << '\n';
            std::cerr << "nomvale-save: `nomvale-save write FILE NAME...` makes a readable file of them\n";
        }
        // Still a failure after a recovery: the file is unchanged, and the names went to stderr,
        // so stdout stays empty.
        return kFailed;
    }
    std::cerr << "nomvale-save: no whole collection record can be recovered from it\n";
    return kFailed;
}

int save(const SaveData& data, const std::string& file) {
    std::string why;
    if (!SaveSystem::WriteFile(data, file, &why)) return fail("cannot write " + file + ": " + why);
    return 0;
}

// Creates the list even when `names` is empty, which is how `write FILE` saves an empty list
// instead of null, and how `append` turns a null list into a real one.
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
    // A view into `args`, which outlives it. Without arguments it is empty and matches no command.
    const std::string_view command = args.empty() ? std::string_view{} : std::string_view{args[0]};
    if (command == "dump" && args.size() == 2) {
        std::string why;
        const std::optional<SaveData> loaded = SaveSystem::ReadFile(args[1], &why);
        if (!loaded) return explain(args[1], why);
        const SaveData& data = *loaded;
        if (!data.collectedMarble) {
            std::cout << "null\n";
        } else {
            for (const std::string& name : data.collectedMarble->names()) std::cout << name << '\n';
        }
        // Flushing here lets a failed write to stdout, such as a full disk, show in the exit
        // status.
        return std::cout.flush() ? 0 : kFailed;
    }
    // args[0] is the command and args[1] the file, so names start at index 2; with two arguments
    // that range is empty. An existing file's list is not read first.
    if (command == "write" && args.size() >= 2) {
        SaveData data;
        addNames(data, {args.begin() + 2, args.end()});
        return save(data, args[1]);
    }
    if (command == "append" && args.size() >= 4) {
        SaveData data;
        // IN is loaded in full before save() starts, so OUT may be the same file, and nothing is
        // written when IN cannot be read.
        if (!load(args[1], data)) return kFailed;
        addNames(data, {args.begin() + 3, args.end()});
        return save(data, args[2]);
    }
    usage(std::cerr);
    return kBadUsage;
}
