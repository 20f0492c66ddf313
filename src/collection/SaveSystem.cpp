/*
 * Keeps the collection on disk in one file under the engine's data folder. SaveDataToFile first
 * lets KeepUnreadable move away a file that ReadFile refuses, then replaces the file through
 * WriteFile. LoadData reads it back through ReadFile, so loading and the check before saving agree
 * on what is readable. Failures are logged or returned as empty results, and MergeCollected joins
 * a loaded list with the one in memory.
 */
#include "collection/SaveSystem.h"

#include <fstream>
#include <system_error>

#include "collection/SaveFileFormat.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace Nomvale::SaveSystem {

namespace fs = std::filesystem;

// An empty path means there is no engine, and callers test for it. The name is appended to the
// folder's text directly, with no separator added here.
fs::path SaveSystem::FilePath() {
    const platform::Engine* engine = platform::Engine::currentOrNull();
    if (!engine) return {};
    return fs::path(engine->dataFolder().string() + kFileName);
}

namespace {

// Moves `file` aside when it is there but cannot be read; false (and why) when it cannot be.
bool KeepUnreadable(const fs::path& file, std::string& why) {
    std::error_code ec;
    // Looks at a symbolic link itself and not its target, so a dangling link counts as present and
    // is moved aside as well.
    if (!fs::exists(fs::symlink_status(file, ec))) return true;
    std::string reason;
    if (SaveSystem::ReadFile(file, &reason)) return true;
    const fs::path kept = SaveSystem::UnreadableCopy(file);
    // The kept copy has one fixed name, so a later unreadable file takes the place of an earlier
    // one.
    fs::rename(file, kept, ec);
    if (ec) {
        why = "the unreadable file (" + reason + ") cannot be moved aside to " + kept.string() + ": " + ec.message();
        return false;
    }
    platform::Log::Warning("Collection file could not be read (" + reason + "); kept as " + kept.string() +
                           " before saving the collection in memory");
    return true;
}

}  // namespace

fs::path SaveSystem::UnreadableCopy(const fs::path& file) { return fs::path(file.string() + kUnreadableSuffix); }

void SaveSystem::SaveDataToFile(const SaveData& data) {
    const fs::path file = FilePath();
    if (file.empty()) {
        platform::Log::Error("Collection not saved: no data folder (no engine)");
        return;
    }
    std::string why;
    // The order matters: writing first would replace the unreadable file before it could be kept.
    // If it cannot be moved, nothing is written.
    if (!KeepUnreadable(file, why))
        platform::Log::Error("Collection not saved, the file in place is left as it is: " + why);
    else if (!WriteFile(data, file, &why))
        platform::Log::Error("Collection not saved, the previous file is kept: " + why);
}

std::optional<SaveData> SaveSystem::LoadData() {
    const fs::path file = FilePath();
    std::error_code ec;
    // No file is the normal state before the first save, so it returns without a log entry, unlike
    // a file that fails to load.
    if (file.empty() || !fs::exists(file, ec)) return std::nullopt;
    std::string why;
    auto data = ReadFile(file, &why);
    if (!data) platform::Log::Warning("Collection file not loaded, the collection in memory is kept: " + why);
    return data;
}

bool SaveSystem::WriteFile(const SaveData& data, const fs::path& file, std::string* why) {
    return platform::writeFileAtomically(file, SaveFileFormat::Write(data), why);
}

std::optional<SaveData> SaveSystem::ReadFile(const fs::path& file, std::string* why) {
    auto fail = [&](const std::string& reason) -> std::optional<SaveData> {
        if (why) *why = file.string() + ": " + reason;
        return std::nullopt;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return fail("no such file");
    if (!fs::is_regular_file(status)) return fail("not a regular file");
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return fail(ec.message());
    // Checked before the buffer below is allocated, so the file's size cannot demand more memory
    // than the limit.
    if (size > kMaxFileBytes) return fail("too large for a save file (" + std::to_string(size) + " bytes)");

    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Fewer bytes than the measured size mean the file shrank; a further byte after them means it
    // grew.
    if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != std::ifstream::traits_type::eof())
        return fail("changed while being read");

    std::string reason;
    auto data = SaveFileFormat::Read(bytes, &reason);
    if (!data) return fail("not a collection save file (" + reason + ")");
    return data;
}

// The file's list is the base and names known just in memory are added: a, b in the file and b, c
// in memory give a, b and c. If one side is absent the other is returned, and if both are, the
// result is empty.
std::optional<CollectedMarbleList> SaveSystem::MergeCollected(std::optional<CollectedMarbleList> fromFile,
                                                              const std::optional<CollectedMarbleList>& inMemory) {
    if (!fromFile) return inMemory;
    if (inMemory)
        for (const std::string& name : inMemory->names()) fromFile->AddIfMissing(name);
    return fromFile;
}

}  // namespace Nomvale::SaveSystem
