/*
 * Builds valid records and string tables in memory when constructed, and puts them on disk when
 * Write() is called. A test changes the public members in between, directly or through page(), and
 * then points an asset store at root. Marble names and colours come from name() and type()
 * throughout, so pages, schedule, catalogue and string table agree until a test breaks one. Files
 * the members do not cover go through writeText(), and a replacement for a file that Write()
 * produces must be written after it. The destructor removes the folder.
 */
#pragma once
// A small but complete content folder for loader and check tests, written into a fresh
// temporary directory: four stories whose every clip is one tiny WAV, every picture one
// tiny PNG, every page timing file matching its one-line page text. Tests edit the JSON
// members before Write() to break exactly one thing.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/serialize/JsonLayout.h"
#include "story/content/ContentConventions.h"
#include "story/content/MarbleType.h"

namespace NomvaleTest {

using Json = nlohmann::ordered_json;

class ContentFixture {
public:
    static constexpr const char* kClip = "audio/clip.wav";
    static constexpr const char* kPicture = "art/pic.png";
    static constexpr const char* kTiming = "audio/timing/page.json";
    // Goes unquoted into a CSV row, so it must stay free of commas. A change in its word count
    // also needs a matching change to the timings in Write().
    static constexpr const char* kPageText = "One two three.";  // three words, three stop times

    // Ordered JSON keeps keys as inserted, so the field order in the constructor is the order in
    // the files. The write-back test compares those files byte for byte.
    Json storySound, storyData, foodInfo, soundData, schedule;
    std::string stories = "entry,en,fr,key\n";
    std::string marbles = "entry,en,fr,key\n";
    Json catalogue = Json::array();
    std::filesystem::path root;

    ContentFixture() {
        // Null outside a running test, so a fixture must be created inside a test body and not as
        // a global.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per test and process: builds and checkouts may run the same test at once.
        root = std::filesystem::temp_directory_path() / "nomvale-tests" /
               (std::string(test->test_suite_name()) + "." + test->name() + "." + std::to_string(::getpid()));
        // Clears what a killed run with the same process number may have left behind.
        std::filesystem::remove_all(root);

        Json pages = Json::array();
        for (int g = 0; g < Nomvale::kGamePageCount; ++g) pages.push_back(gamePage());
        // Lists with a minimum length hold just enough: three encouragements are the fewest
        // accepted, and one fewer is an error. The count-down needs exactly five.
        Json story = {
            {"GameSounds", pages},
            {"encourageMyPlate", clips(3)},
            {"marbleSchedule", "records/schedules/story.json"},
            {"gobbleCommonSoundData",
             {{"keepTaping", kClip}, {"tapAway", kClip}, {"countDownTimer", clips(5)}, {"nextArrowClip", kClip}}},
            {"balancedMealSoundData",
             {{"introVo", clips(1)},
              {"incorretVo", clips(2)},
              {"corretVo", clips(2)},
              {"grain", kClip},
              {"fruit", kClip},
              {"vegetable", kClip},
              {"protien", kClip},
              {"dairy", kClip}}},
            {"clips", clips(2)},
            {"thankYouPage", kClip}};
        // JSON values are copied, so the four stories and their pages are independent and an edit
        // to one leaves the others whole.
        storySound = {{"storyWiseData", Json::array({story, story, story, story})}};

        Json cards = Json::array();
        for (int s = 0; s < Nomvale::kStoryCount; ++s) {
            // Story ids count from 1 and pages from 0: s = 2 and p = 4 give "story3_page4". The
            // same entry names the row in the string table, which keeps the reference valid.
            const std::string id = "story" + std::to_string(s + 1);
            Json storyPages = Json::array();
            for (int p = 0; p < Nomvale::kPageCount; ++p) {
                const std::string entry = id + "_page" + std::to_string(p);
                // French timings are left null on purpose; the loader test relies on the page then
                // falling back to textAsset.
                storyPages.push_back({{"storyText", {{"table", "Stories"}, {"entry", entry}}},
                                      {"textAsset", kTiming},
                                      {"textAssetFr", nullptr}});
                stories += entry + "," + kPageText + ",Un deux trois.," + entry + "\n";
            }
            cards.push_back({{"storyTitle", {{"table", "Stories"}, {"entry", id + "_title"}}},
                             {"hippoName", "Hippo"},
                             {"storyBG", kPicture},
                             {"storyPages", storyPages},
                             {"storyTitleVO", kClip}});
            stories += id + "_title,Title,Titre," + id + "_title\n";
        }
        storyData = {{"stories", cards}};

        Json groups = Json::array();
        for (int c = 0; c < Nomvale::kFoodGroupCount; ++c) groups.push_back({{"intro", kClip}, {"extra", kClip}});
        foodInfo = {{"oneshot", kClip}, {"foodGroupData", groups}};

        // The three null clips are optional: a load for play accepts them. The other single clips
        // here are filled in.
        soundData = {{"sounds", Json::array()},
                     {"goobleSessionClip", nullptr},
                     {"myPlateLeraningClip1", nullptr},
                     {"myPlateLeraningClip2", nullptr},
                     {"hippoEatingSound", kClip},
                     {"water", kClip},
                     {"buttonClick", kClip},
                     {"storyBg", kClip},
                     {"musicBg", kClip},
                     {"BeepStorySelection", kClip},
                     {"refused", kClip},
                     {"giggle", kClip},
                     {"chime", kClip},
                     {"celebration", kClip}};

        Json schedulePages = Json::array();
        for (int g = 0; g < Nomvale::kGamePageCount; ++g) schedulePages.push_back({{"marbles", marbleInfos()}});
        schedule = {{"storyMarblesSchedule", schedulePages},
                    {"strs", Json::array({"", "", "", ""})},
                    {"marbleTypes", Json::array({"Green", "Yellow", "Red", "Blue", "Silver", "Purple"})}};

        // Gives each marble a string row and a catalogue entry under one name; marble 4 adds the
        // row "food4,Food 4,Aliment,food4".
        for (int i = 0; i < Nomvale::kMarblesPerPage; ++i) {
            marbles += name(i) + ",Food " + std::to_string(i) + ",Aliment," + name(i) + "\n";
            catalogue.push_back({{"name", name(i)}, {"type", std::string(Nomvale::ToString(type(i)))}});
        }
    }

    ~ContentFixture() {
        std::error_code ec;
        // The error-code form does not throw on a failed removal, which in a destructor would end
        // the whole test run.
        std::filesystem::remove_all(root, ec);
    }

    // Marble i of every page: name "food<i>", colour of group i / 3 in the schedule's order.
    static std::string name(int i) { return "food" + std::to_string(i); }
    // Three neighbours share a colour: marble 4 gives 4 / 3 = 1, Yellow, and marble 17 gives 5,
    // Purple. The index must stay below 18, or the read runs past the table.
    static Nomvale::MarbleType type(int i) {
        constexpr Nomvale::MarbleType order[] = {Nomvale::MarbleType::Green,  Nomvale::MarbleType::Yellow,
                                                 Nomvale::MarbleType::Red,    Nomvale::MarbleType::Blue,
                                                 Nomvale::MarbleType::Silver, Nomvale::MarbleType::Purple};
        return order[i / 3];
    }

    // Returns a reference into storySound, so assignments change what Write() saves. Indexing a
    // non-const JSON array past its end adds null entries instead of failing, so a wrong index
    // quietly alters the content.
    Json& page(int story, int gamePage) { return storySound["storyWiseData"][story]["GameSounds"][gamePage]; }

    // Can be called again after further edits, since each file is replaced as a whole.
    void Write() const {
        writeText("records/StorySoundObject.json", Nomvale::JsonLayout::Dump(storySound));
        writeText("records/StoryDataObject.json", Nomvale::JsonLayout::Dump(storyData));
        writeText("records/FoodInfoSoundData.json", Nomvale::JsonLayout::Dump(foodInfo));
        writeText("records/StorySoundData.json", Nomvale::JsonLayout::Dump(soundData));
        writeText("records/schedules/story.json", Nomvale::JsonLayout::Dump(schedule));
        writeText("strings/Stories.csv", stories);
        writeText("strings/Marbles.csv", marbles);
        writeText("foods/catalogue.json", Nomvale::JsonLayout::Dump(catalogue));
        writeText(kTiming, R"([{"words": [{"data_start": 0.4}, {"data_start": 0.8}, {"data_start": 1.2}]}])");
        writeText(kClip, wav());
        writeText(kPicture, png());
    }

    void writeText(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((root / path).parent_path());
        // Binary mode keeps the WAV and PNG bytes exactly as given on platforms that translate
        // line ends.
        std::ofstream(root / path, std::ios::binary) << text;
    }

    // A whole 16 x 16 transparent PNG, which decodes as the game decodes pictures.
    static std::string png() {
        // The length is passed because the data holds zero bytes; without it the string would end
        // at the first of them.
        return std::string(
            "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00\x10\x08"
            "\x06\x00\x00\x00\x1f\xf3\xff\x61\x00\x00\x00\x12\x49\x44\x41\x54\x78\xda\x63\x60\x18\x05\xa3\x60\x14"
            "\x8c\x02\x08\x00\x00\x04\x10\x00\x01\xaf\x45\x88\x2c\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
            75);
    }

private:
    static Json clips(int n) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i) list.push_back(kClip);
        return list;
    }
    // Used for both the schedule and the pages' marble assets, so the two list the same marbles in
    // the same order.
    static Json marbleInfos() {
        Json list = Json::array();
        for (int i = 0; i < Nomvale::kMarblesPerPage; ++i)
            list.push_back({{"type", std::string(Nomvale::ToString(type(i)))}, {"name", name(i)}});
        return list;
    }
    static Json gamePage() {
        Json assets = Json::array();
        for (const Json& info : marbleInfos())
            assets.push_back({{"clip", kClip}, {"sprite", kPicture}, {"foodIcon", kPicture}, {"marbleInfo", info}});
        return {{"storyVocal", kClip},           {"gobbleSessionClip", kClip},
                {"marbleSessionClip", clips(1)}, {"marbleSprites", Json::array()},
                {"foodSprites", Json::array()},  {"marblesSound", Json::array()},
                {"marbleAssets", assets}};
    }
    // 0.5 s of 8 kHz mono 8-bit PCM.
    static std::string wav() {
        // Shifts write the low byte first whatever the machine's own byte order: 8000 is 0x1F40
        // and comes out as 40 1F 00 00.
        auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto le16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        // One byte per sample at 8000 a second makes 4000 samples last 0.5 s, the length the
        // loader test expects. The RIFF size is 36 + 4000 = 4036, all that follows its own field.
        // Unsigned 8-bit sound rests at 0x80, so the clip is silent.
        const std::uint32_t samples = 4000;
        return "RIFF" + le32(36 + samples) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) +
               le16(1) + le16(8) + "data" + le32(samples) + std::string(samples, char(0x80));
    }
};

}  // namespace NomvaleTest
