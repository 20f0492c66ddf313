#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace {
using namespace platform;
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nomvale-settings-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.json";
        Log::ClearCaptured();
        Log::SetEcho(false);
    }
    void TearDown() override {
        fs::remove_all(dir);
        Log::SetEcho(true);
    }
    fs::path dir, file;
};

TEST_F(SettingsStoreTest, ValuesPersistAcrossRuns) {
    {
        SettingsStore s(file);
        EXPECT_FALSE(s.HasKey("Sound"));
        EXPECT_FLOAT_EQ(s.GetFloat("Sound", 1), 1);
        s.SetFloat("Sound", 0);
        s.SetFloat("Vocal", 1);
        s.SetString("Locale", "fr");
    }
    SettingsStore again(file);
    EXPECT_TRUE(again.HasKey("Sound"));
    EXPECT_FLOAT_EQ(again.GetFloat("Sound", 1), 0);
    EXPECT_FLOAT_EQ(again.GetFloat("Vocal"), 1);
    EXPECT_EQ(again.GetString("Locale"), "fr");
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp"));
}

TEST_F(SettingsStoreTest, ACorruptFileGivesTheDefaultsAndAWarning) {
    for (const char* junk : {"{\"Sound\": 0", "\x89PNG\r\n", "[1, 2]", ""}) {
        std::ofstream(file, std::ios::binary) << junk;
        Log::ClearCaptured();
        SettingsStore s(file);
        EXPECT_FALSE(s.HasKey("Sound")) << junk;
        EXPECT_FLOAT_EQ(s.GetFloat("Sound", 1), 1);
        s.SetFloat("Sound", 0);  // and the next change replaces the broken file
        EXPECT_FLOAT_EQ(SettingsStore(file).GetFloat("Sound", 1), 0);
    }
    EXPECT_TRUE(Log::Contains("unreadable", LogLevel::Warning));
}

TEST_F(SettingsStoreTest, AnUnwritableFolderIsLoggedNotFatal) {
    SettingsStore s(dir / "missing-parent-is-a-file" / "settings.json");
    std::ofstream(dir / "missing-parent-is-a-file") << "x";
    s.SetFloat("Sound", 0);
    EXPECT_FLOAT_EQ(s.GetFloat("Sound", 1), 0);  // kept in memory
    EXPECT_TRUE(Log::Contains("Settings not saved", LogLevel::Error));
}

// The settings file gets the save file's treatment: only a regular file of a few KiB is read,
// so a FIFO, a link to /dev/zero or a huge file start the game on the defaults, and the next
// change replaces it with a plain file.
TEST_F(SettingsStoreTest, OnlyASmallRegularFileIsReadAndTheNextChangeReplacesTheRest) {
    const std::string huge = "{\"Locale\": \"" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}";
    for (const std::string kind : {"fifo", "dev-zero", "huge"}) {
        fs::remove(file);
        if (kind == "fifo")
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else if (kind == "dev-zero")
            fs::create_symlink("/dev/zero", file);
        else
            std::ofstream(file) << huge;
        Log::ClearCaptured();
        SettingsStore s(file);
        EXPECT_FALSE(s.HasKey("Locale")) << kind;
        EXPECT_TRUE(Log::Contains("using the defaults", LogLevel::Warning)) << kind;
        s.SetFloat("Sound", 0);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << kind;
        EXPECT_LT(fs::file_size(file), 100u) << kind;
        EXPECT_FLOAT_EQ(SettingsStore(file).GetFloat("Sound", 1), 0) << kind;
    }
    EXPECT_TRUE(fs::exists("/dev/zero"));
}

// Once the game declares its settings, other keys are dropped and bad values fall back to
// the declared default (or to none): wrong kind, out of range, not whole, too long, beyond a float.
TEST_F(SettingsStoreTest, DeclaredSettingsDropUnknownKeysAndFallBackFromBadValues) {
    using Kind = SettingDeclaration::Kind;
    const SettingDeclaration declared[] = {
        {.key = "Sound", .fallback = 1.0f},
        {.key = "Vocal", .fallback = 1.0f},
        {.key = "Age", .maximum = 99, .whole = true, .fallback = 18.0f},
        {.key = "Year", .maximum = 9999, .whole = true},
        {.key = "Locale", .kind = Kind::Text, .maxLength = 8},
        {.key = "Url", .kind = Kind::Text},
    };
    std::ofstream(file) << R"({"Sound": "loud", "Vocal": 1e39, "Age": 7.5, "Year": -3, "Locale": "far-too-long",
                              "Url": 3, "Junk": 1, "More": "x"})";
    SettingsStore s(file);
    s.declare(declared);
    EXPECT_FLOAT_EQ(s.GetFloat("Sound"), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("Vocal"), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("Age"), 18);
    for (const char* gone : {"Year", "Locale", "Url", "Junk", "More"}) EXPECT_FALSE(s.HasKey(gone)) << gone;
    s.SetString("Locale", "fr");
    std::ifstream in(file);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.find("Junk"), std::string::npos) << written;

    // Good values stay as they are.
    std::ofstream(file) << R"({"Sound": 0, "Age": 12, "Locale": "en"})";
    SettingsStore again(file);
    again.declare(declared);
    EXPECT_FLOAT_EQ(again.GetFloat("Sound", 1), 0);
    EXPECT_FLOAT_EQ(again.GetFloat("Age"), 12);
    EXPECT_EQ(again.GetString("Locale"), "en");
}

// An engine whose data folder cannot be made (a file in its way) plays on with its settings
// in memory and says why.
TEST_F(SettingsStoreTest, AnEngineWithoutADataFolderKeepsItsSettingsInMemory) {
    std::ofstream(dir / "in-the-way") << "x";
    EngineOptions o;
    o.dataDir = dir / "in-the-way" / "data";
    Engine engine(o, std::make_unique<FixedClock>());
    EXPECT_TRUE(engine.settings().file().empty());
    engine.settings().SetFloat("Sound", 0);
    EXPECT_FLOAT_EQ(engine.settings().GetFloat("Sound", 1), 0);
    EXPECT_TRUE(Log::Contains("cannot be created", LogLevel::Error));
}

}  // namespace
