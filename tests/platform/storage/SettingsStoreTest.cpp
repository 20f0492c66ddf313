#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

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

}  // namespace
