#pragma once
// Reads and writes the collection save file: the data folder followed by "/MarbleData.no"
// (the engine's data folder; --data-dir sets it), holding one SaveData record
// (SaveFileFormat.h). The story manager is the only caller in the game; nomvale-save uses
// the operations that take a path.
//
// Saving replaces the file atomically (a temporary file beside it, flushed, renamed), so a
// crash or a full disk mid-save keeps the previous collection; a failed save is logged and
// the call returns. A file there that cannot be read is not overwritten: it is first moved
// aside to "MarbleData.no.unreadable" (one kept copy, the latest), for a repair with
// nomvale-save, and the log says so; when it cannot be moved, nothing is saved. Loading gives nothing for a missing
// file, and nothing plus a warning for a file that cannot be read or is not such a record (empty, truncated, foreign);
// callers then keep the collection they hold. No state; main thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "collection/CollectedMarbleList.h"
#include "collection/SaveData.h"

namespace Nomvale::SaveSystem {

class SaveSystem {
public:
    static constexpr const char* kFileName = "/MarbleData.no";
    static constexpr const char* kUnreadableSuffix = ".unreadable";
    // Larger files are refused unread; a thousand names take about 20 KiB.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    SaveSystem() = default;

    static void SaveDataToFile(const SaveData& data);
    static std::optional<SaveData> LoadData();

    // The save file of the running engine's data folder; empty without an engine.
    static std::filesystem::path FilePath();

    // The same on a given file; false or nothing, with the reason in `why`, on failure
    // (a missing file included). They do not log.
    static bool WriteFile(const SaveData& data, const std::filesystem::path& file, std::string* why = nullptr);
    static std::optional<SaveData> ReadFile(const std::filesystem::path& file, std::string* why = nullptr);

    // Where an unreadable `file` is kept: its path followed by kUnreadableSuffix.
    static std::filesystem::path UnreadableCopy(const std::filesystem::path& file);

    // The collection after the file was re-read while names collected since the last save
    // are still in memory: the file's list, then the names of `inMemory` it lacks, added in
    // their order (counted as the runtime list counts additions). A file without a list
    // gives `inMemory`.
    static std::optional<CollectedMarbleList> MergeCollected(std::optional<CollectedMarbleList> fromFile,
                                                             const std::optional<CollectedMarbleList>& inMemory);
};

}  // namespace Nomvale::SaveSystem
