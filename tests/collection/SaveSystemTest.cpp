// The save file in the engine's data folder: round trips, first launch, unreadable files
// that leave the collection alone and are kept aside when a save replaces them, failed
// writes that keep the previous file, and the merge that keeps names collected since the
// last save.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "collection/SaveFileFormat.h"
#include "collection/SaveSystem.h"
#include "platform/EngineFixture.h"
#include "platform/core/Log.h"

namespace NomvaleTest {
namespace {

namespace fs = std::filesystem;
using Nomvale::SaveSystem::CollectedMarbleList;
using Nomvale::SaveSystem::SaveFileFormat;
using Nomvale::SaveSystem::SaveSystem;
using platform::Log;
using platform::LogLevel;

// Checks saving and loading on real files, by comparing whole contents as bytes and by reading the
// captured log. The fixture gives a test an emptied folder and an engine running on it, and the
// tests expect SaveSystem to use the path in `file`. They plant bytes with put, go through
// SaveSystem, then look at the result with contents, which gives an empty string for a file it
// cannot open. Log messages pile up within a test, so they are cleared before a step whose message
// an earlier step could also have written.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line reads it. Whatever the file held before is dropped.
void put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Keeps the order of the list. A missing list gives an empty vector, so a merge result can be
// compared with a plain vector.
std::vector<std::string> namesOf(const std::optional<CollectedMarbleList>& list) {
    if (!list) return {};
    return {list->names().begin(), list->names().end()};
}

// An engine on an empty data folder of its own.
class SaveSystemTest : public nvtest::EngineTest {
protected:
    void SetUp() override {
        const platform::EngineOptions o = testOptions();
        folder = o.dataDir;
        // Leftovers of a run that ended early would spoil the first-launch checks, so they go
        // before the engine starts on the folder.
        fs::remove_all(folder);
        createEngine(o);
        file = folder.string() + "/MarbleData.no";
    }
    void TearDown() override {
        EngineTest::TearDown();
        // remove_all also takes a plain file, which is what the failed-save test leaves at this
        // path.
        fs::remove_all(folder);
    }
    fs::path folder, file;
};

TEST_F(SaveSystemTest, RoundTripsInTheDataFolder) {
    EXPECT_EQ(SaveSystem::FilePath(), file);
    EXPECT_FALSE(SaveSystem::LoadData()) << "first launch: no file";
    EXPECT_TRUE(Log::Captured().empty()) << "a missing file is no fault";

    SaveSystem::SaveDataToFile(SaveData{});
    // Two things can be absent here: an empty result means no readable record, while an empty
    // collectedMarble means a record that holds no list.
    const auto none = SaveSystem::LoadData();
    ASSERT_TRUE(none) << "a record without a list is still a record";
    EXPECT_FALSE(none->collectedMarble);

    const SaveData three{CollectedMarbleList{"apple", "broccoli", "milk"}};
    SaveSystem::SaveDataToFile(three);
    // A round trip alone would still pass if writer and reader changed together; the stored file
    // pins the bytes themselves.
    EXPECT_EQ(contents(file), contents(fs::path(NOMVALE_TEST_DATA_DIR) / "save" / "three.no"));
    EXPECT_EQ(SaveSystem::LoadData(), three);

    // The literal is split before the last "e" because a hex escape takes every hex digit that
    // follows: \xA9e would be read as one escape.
    const SaveData accents{
        CollectedMarbleList{"cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                            "e",
                            "\xC3\xA9pinard", "sweet potato"}};
    SaveSystem::SaveDataToFile(accents);
    EXPECT_EQ(SaveSystem::LoadData(), accents);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(SaveSystemTest, AnUnreadableFileGivesNothingAndAWarning) {
    const std::string good = contents(fs::path(NOMVALE_TEST_DATA_DIR) / "save" / "three.no");
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {{"empty", ""}, {"truncated", good.substr(0, good.size() / 2)}, {"foreign", "{\"Sound\": 1}\n"}};
    for (const auto& f : files) {
        Log::ClearCaptured();
        put(file, f.bytes);
        EXPECT_FALSE(SaveSystem::LoadData()) << f.what;
        EXPECT_TRUE(Log::Contains("Collection file not loaded", LogLevel::Warning)) << f.what;
        EXPECT_EQ(contents(file), f.bytes) << "reading leaves the file as it is";
    }
    fs::remove(file);
    // Unlike a missing file, something exists at the path but cannot be read as a file, so a
    // warning is expected and not silence.
    fs::create_directory(file);
    Log::ClearCaptured();
    EXPECT_FALSE(SaveSystem::LoadData()) << "a folder in its place";
    EXPECT_TRUE(Log::Contains("Collection file not loaded", LogLevel::Warning));
}

TEST_F(SaveSystemTest, ASaveKeepsAnUnreadableFileAsideInOneCopy) {
    const std::string five =
        SaveFileFormat::Write(SaveData{CollectedMarbleList{"apple", "kiwi", "milk", "rice", "pear"}});
    std::string flipped = five;
    // The mask has a single bit set, so exactly one bit changes and the length stays the same.
    flipped[30] = static_cast<char>(flipped[30] ^ 0x04);
    const fs::path kept = file.string() + ".unreadable";
    EXPECT_EQ(SaveSystem::UnreadableCopy(file), kept);
    const SaveData session{CollectedMarbleList{"broccoli"}};
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {{"one flipped bit", flipped}, {"one extra byte at the end", five + '\0'}, {"empty", ""}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        Log::ClearCaptured();
        // Overwrites the readable file that the previous round saved, so that loading fails again
        // and the next save has something to move aside.
        put(file, f.bytes);
        EXPECT_FALSE(SaveSystem::LoadData());
        SaveSystem::SaveDataToFile(session);
        EXPECT_EQ(SaveSystem::LoadData(), session);
        EXPECT_EQ(contents(kept), f.bytes) << "the latest unreadable file is the one kept";
        EXPECT_TRUE(Log::Contains("Collection file could not be read", LogLevel::Warning));
        EXPECT_TRUE(Log::Contains("kept as " + kept.string(), LogLevel::Warning));
    }

    // A readable file is simply replaced; the kept copy stays as it was.
    Log::ClearCaptured();
    SaveSystem::SaveDataToFile(SaveData{CollectedMarbleList{"broccoli", "kiwi"}});
    EXPECT_EQ(contents(kept), "");
    EXPECT_FALSE(Log::Contains("Collection file could not be read", LogLevel::Warning));

    // A file in place that cannot be moved aside is not overwritten.
    fs::remove(kept);
    // A folder with something in it now holds the name of the kept copy, so a plain file cannot be
    // renamed onto it.
    fs::create_directories(kept / "busy");
    put(file, flipped);
    Log::ClearCaptured();
    SaveSystem::SaveDataToFile(session);
    EXPECT_TRUE(Log::Contains("Collection not saved, the file in place is left as it is", LogLevel::Error));
    EXPECT_EQ(contents(file), flipped);
}

TEST_F(SaveSystemTest, AFailedSaveIsLoggedAndKeepsThePreviousFile) {
    const SaveData before{CollectedMarbleList{"apple"}};
    SaveSystem::SaveDataToFile(before);
    // The temporary file cannot be made: as a full disk, it fails before the rename.
    fs::create_directory(file.string() + ".tmp");
    SaveSystem::SaveDataToFile(SaveData{CollectedMarbleList{"apple", "kiwi"}});
    EXPECT_TRUE(Log::Contains("Collection not saved", LogLevel::Error));
    EXPECT_EQ(SaveSystem::LoadData(), before);

    // The data folder itself is gone and a file stands in its way.
    fs::remove_all(folder);
    // With a plain file at the folder's path, no folder can be created there and no file can be
    // opened below it.
    put(folder, "not a folder");
    Log::ClearCaptured();
    SaveSystem::SaveDataToFile(before);
    EXPECT_TRUE(Log::Contains("Collection not saved", LogLevel::Error));
    EXPECT_FALSE(SaveSystem::LoadData());
}

TEST_F(SaveSystemTest, MergeKeepsNamesCollectedSinceTheLastSave) {
    using List = std::optional<CollectedMarbleList>;
    // In the first case milk is in both lists and comes out once, at its place in the file; kiwi
    // and rice follow in the order memory has them.
    const struct {
        const char* what;
        List file, memory;
        std::vector<std::string> merged;
    } cases[] = {
        {"file order first, then the new names",
         CollectedMarbleList{"apple", "milk"},
         CollectedMarbleList{"kiwi", "milk", "rice"},
         {"apple", "milk", "kiwi", "rice"}},
        {"nothing new in memory", CollectedMarbleList{"apple"}, std::nullopt, {"apple"}},
        {"file without a list", std::nullopt, CollectedMarbleList{"kiwi"}, {"kiwi"}},
    };
    for (const auto& c : cases) {
        const List merged = SaveSystem::MergeCollected(c.file, c.memory);
        EXPECT_EQ(namesOf(merged), c.merged) << c.what;
    }
    EXPECT_FALSE(SaveSystem::MergeCollected(std::nullopt, std::nullopt));

    // The merged list counts the additions as the runtime list would: saving it writes the
    // bytes of a load, add, save cycle.
    const auto four = SaveSystem::ReadFile(fs::path(NOMVALE_TEST_DATA_DIR) / "save" / "four.no");
    ASSERT_TRUE(four);
    const CollectedMarbleList inMemory{"kiwi", "rice"};
    // The expected file is the one that SaveToolTest expects from appending names to four.no, so
    // game and tool must agree byte for byte.
    SaveSystem::SaveDataToFile({SaveSystem::MergeCollected(four->collectedMarble, inMemory)});
    EXPECT_EQ(contents(file), contents(fs::path(NOMVALE_TEST_DATA_DIR) / "save" / "four_add_kiwi.no"));
}

}  // namespace
}  // namespace NomvaleTest
