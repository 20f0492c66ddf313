/*
 * Runs the content loader over a temporary content folder and checks what it loads and what it
 * refuses. The tests start from a complete ContentFixture, and most then break it in some way
 * before loading. The loader is used in two forms: one throws a ContentError, the other fills a
 * list of problems, which problemsOf() turns into lines of text. A parameterised test covers
 * single faults through a table of edits and expected messages. The last tests cover unreadable
 * files, the looser rules for authoring, and writing content back unchanged.
 */
#include <functional>

#include <gtest/gtest.h>

#include "audio/authoring/ContentWriter.h"
#include "platform/serialize/JsonLayout.h"
#include "story/content/ContentFixture.h"
#include "story/content/ContentLoader.h"

namespace NomvaleTest {
namespace {

using Nomvale::ContentLoader;
using Nomvale::ContentProblem;
using Nomvale::ContentUse;

// Saves the fixture as it stands and loads it through a new store each time, so a second call sees
// later edits and not assets cached by the first. An empty result means the content was accepted.
std::vector<std::string> problemsOf(const ContentFixture& f, ContentUse use = ContentUse::Play) {
    f.Write();
    platform::AssetStore store(f.root);
    std::vector<ContentProblem> problems;
    ContentLoader::Load(store, use, problems);
    std::vector<std::string> lines;
    for (const ContentProblem& p : problems) lines.push_back(p.toString());
    return lines;
}

TEST(ContentLoader, LoadsCompleteContentAndSharesAssetsByPath) {
    ContentFixture f;
    f.Write();
    platform::AssetStore store(f.root);
    // This form throws on any problem, so reaching the next line already shows that the fixture is
    // complete.
    const Nomvale::ContentSet set = ContentLoader::Load(store);

    ASSERT_EQ(set.soundObject.storyWiseData.size(), 4u);
    const Nomvale::StoryWiseSoundData& story = set.soundObject.storyWiseData[3];
    // Takes the last marble of the last page of the last story, so a load that stops early is
    // noticed. Marble 17 lies in colour group 17 / 3 = 5, which is Purple.
    const Nomvale::MarbleAsset& marble = story.GameSounds[3].marbleAssets[17];
    EXPECT_EQ(marble.marbleInfo.name, "food17");
    EXPECT_EQ(marble.marbleInfo.type, Nomvale::MarbleType::Purple);
    ASSERT_NE(marble.clip, nullptr);
    EXPECT_FLOAT_EQ(marble.clip->lengthSeconds, 0.5f);
    EXPECT_EQ(marble.clip, story.thankYouPage);  // one object per path
    EXPECT_EQ(marble.sprite->width, 16);
    ASSERT_NE(story.marbleSchedule, nullptr);
    EXPECT_EQ(story.marbleSchedule,
              set.soundObject.storyWiseData[0].marbleSchedule);  // shared schedule file, one asset
    // The schedule is held as a shared asset, and the set can still name the file it came from,
    // relative to the content folder.
    EXPECT_EQ(set.SchedulePath(story.marbleSchedule), "records/schedules/story.json");
    // Index 2 is the third story, whose id counts from 1, hence "story3".
    EXPECT_EQ(set.storyData.stories[2].storyPages[4].storyText.entryKey, "story3_page4");
    // The fixture gives no French timing file, so the page's ordinary timings must serve for
    // French too.
    EXPECT_EQ(set.storyData.stories[2].storyPages[4].frenchTimings(), set.storyData.stories[2].storyPages[4].textAsset);
    EXPECT_EQ(set.foodInfoData.foodGroupData.size(), 6u);
    EXPECT_EQ(set.soundData.goobleSessionClip, nullptr);
}

struct BrokenCase {
    const char* what;
    // Runs before the fixture is saved. It edits the JSON members and may also write extra files
    // of its own.
    std::function<void(ContentFixture&)> breakIt;
    const char* expected;  // the whole problem line, or its start when it ends in "..."
};
// Lets GoogleTest show the short label for a case instead of dumping the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsRefusedWithFileAndField) {
    ContentFixture f;
    GetParam().breakIt(f);
    const std::vector<std::string> problems = problemsOf(f);
    // One fault must give exactly one line. A fault that set off follow-on complaints about the
    // same data would fail here.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    std::string expected = GetParam().expected;
    // A trailing "..." cuts both texts to the length before the dots, so "missing sound file ..."
    // fixes the start of the line and leaves the rest open. The size check keeps the subtraction
    // from wrapping below zero.
    if (expected.size() > 3 && expected.substr(expected.size() - 3) == "...")
        EXPECT_EQ(problems[0].substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
    else
        EXPECT_EQ(problems[0], expected);
}

// Problem lines name files under "content/", although the fixture writes them directly under its
// root.
const std::string kSound = "content/records/StorySoundObject.json: ";
const std::string kData = "content/records/StoryDataObject.json: ";

// Indices in the messages count from 0, and each edit leaves a list one short of its limit.
// Erasing marble 17, the last, leaves the other seventeen in their colour groups, so the count is
// the one thing wrong.
INSTANTIATE_TEST_SUITE_P(
    Counts, BrokenContent,
    ::testing::Values(
        BrokenCase{"marbles", [](ContentFixture& f) { f.page(2, 1)["marbleAssets"].erase(17); },
                   "content/records/StorySoundObject.json: storyWiseData[2].GameSounds[1].marbleAssets: 17 entries, "
                   "expected 18"},
        BrokenCase{"game pages", [](ContentFixture& f) { f.storySound["storyWiseData"][0]["GameSounds"].erase(3); },
                   "content/records/StorySoundObject.json: storyWiseData[0].GameSounds: 3 entries, expected 4"},
        BrokenCase{"stories", [](ContentFixture& f) { f.storySound["storyWiseData"].erase(3); },
                   "content/records/StorySoundObject.json: storyWiseData: 3 entries, expected 4"},
        BrokenCase{"count-down",
                   [](ContentFixture& f) {
                       // The five clips are the same path, so it does not matter which is removed;
                       // four remain where exactly five are required.
                       f.storySound["storyWiseData"][1]["gobbleCommonSoundData"]["countDownTimer"].erase(0);
                   },
                   "content/records/StorySoundObject.json: storyWiseData[1].gobbleCommonSoundData.countDownTimer: 4 "
                   "entries, expected 5"},
        BrokenCase{
            "encouragements", [](ContentFixture& f) { f.storySound["storyWiseData"][1]["encourageMyPlate"].erase(0); },
            "content/records/StorySoundObject.json: storyWiseData[1].encourageMyPlate: 2 entries, expected at least 3"},
        BrokenCase{"plate intro", [](ContentFixture& f) { f.page(0, 2)["marbleSessionClip"] = Json::array(); },
                   "content/records/StorySoundObject.json: storyWiseData[0].GameSounds[2].marbleSessionClip: 0 "
                   "entries, expected at least 1"},
        BrokenCase{"balanced intro",
                   [](ContentFixture& f) {
                       // The fixture holds a single intro, so an empty list is the nearest value
                       // below the minimum of one.
                       f.storySound["storyWiseData"][3]["balancedMealSoundData"]["introVo"] = Json::array();
                   },
                   "content/records/StorySoundObject.json: storyWiseData[3].balancedMealSoundData.introVo: 0 entries, "
                   "expected at least 1"},
        BrokenCase{"food groups", [](ContentFixture& f) { f.foodInfo["foodGroupData"].erase(5); },
                   "content/records/FoodInfoSoundData.json: foodGroupData: 5 entries, expected 6"},
        BrokenCase{"pages", [](ContentFixture& f) { f.storyData["stories"][2]["storyPages"].erase(4); },
                   "content/records/StoryDataObject.json: stories[2].storyPages: 4 entries, expected 5"},
        BrokenCase{"story cards", [](ContentFixture& f) { f.storyData["stories"].erase(0); },
                   "content/records/StoryDataObject.json: stories: 3 entries, expected 4"}));

// Here the counts are right and a single value is wrong. A null reference reads "missing", while a
// path with no file names the kind of file. In the colour case marble 4 belongs to group 4 / 3 =
// 1, entries 3 to 5, so Green there breaks the run of Yellow.
INSTANTIATE_TEST_SUITE_P(
    References, BrokenContent,
    ::testing::Values(
        BrokenCase{"missing clip file",
                   [](ContentFixture& f) { f.storySound["storyWiseData"][1]["thankYouPage"] = "audio/gone.ogg"; },
                   "content/records/StorySoundObject.json: storyWiseData[1].thankYouPage: missing sound file ..."},
        BrokenCase{"null clip", [](ContentFixture& f) { f.page(0, 0)["storyVocal"] = nullptr; },
                   "content/records/StorySoundObject.json: storyWiseData[0].GameSounds[0].storyVocal: missing"},
        BrokenCase{
            "null marble picture", [](ContentFixture& f) { f.page(3, 3)["marbleAssets"][5]["foodIcon"] = nullptr; },
            "content/records/StorySoundObject.json: storyWiseData[3].GameSounds[3].marbleAssets[5].foodIcon: missing"},
        BrokenCase{"missing picture file",
                   [](ContentFixture& f) { f.storyData["stories"][0]["storyBG"] = "art/none.png"; },
                   "content/records/StoryDataObject.json: stories[0].storyBG: missing picture file ..."},
        BrokenCase{"empty marble name",
                   [](ContentFixture& f) { f.page(1, 1)["marbleAssets"][0]["marbleInfo"]["name"] = ""; },
                   "content/records/StorySoundObject.json: "
                   "storyWiseData[1].GameSounds[1].marbleAssets[0].marbleInfo.name: empty"},
        BrokenCase{"timing not a list",
                   [](ContentFixture& f) {
                       // Valid JSON of the wrong shape: an object where a list is required.
                       // Write() does not touch this extra file, so it is still there at load
                       // time.
                       f.writeText("audio/timing/bad.json", R"({"words": []})");
                       f.storyData["stories"][1]["storyPages"][2]["textAsset"] = "audio/timing/bad.json";
                   },
                   "content/records/StoryDataObject.json: stories[1].storyPages[2].textAsset: audio/timing/bad.json: "
                   "expected a list of speeches"},
        BrokenCase{"empty string table",
                   [](ContentFixture& f) { f.storyData["stories"][0]["storyTitle"]["table"] = ""; },
                   "content/records/StoryDataObject.json: stories[0].storyTitle.table: empty"},
        BrokenCase{"misspelt field", [](ContentFixture& f) { f.soundData["watter"] = nullptr; },
                   "content/records/StorySoundData.json: watter: unknown field"},
        BrokenCase{
            "unknown colour", [](ContentFixture& f) { f.page(0, 1)["marbleAssets"][3]["marbleInfo"]["type"] = "Pink"; },
            "content/records/StorySoundObject.json: "
            "storyWiseData[0].GameSounds[1].marbleAssets[3].marbleInfo.type: expected one of Green, Yellow, Red, "
            "Blue, Purple, Silver"},
        BrokenCase{"colour group broken",
                   [](ContentFixture& f) { f.page(2, 0)["marbleAssets"][4]["marbleInfo"]["type"] = "Green"; },
                   "content/records/StorySoundObject.json: storyWiseData[2].GameSounds[0].marbleAssets[4]: colour "
                   "Green in the group of Yellow (entries 3..5)"}));

TEST(ContentLoader, ReportsUnreadableRecordFiles) {
    ContentFixture f;
    // The folder must be written first and spoiled afterwards, because Write() would put both
    // files back.
    f.Write();
    f.writeText("records/FoodInfoSoundData.json", "{\"oneshot\": ");
    std::filesystem::remove(f.root / "records/StorySoundData.json");
    platform::AssetStore store(f.root);
    try {
        ContentLoader::Load(store);
        // Reached only if the load does not throw, which would otherwise let the test pass without
        // checking anything.
        FAIL() << "broken content was accepted";
    } catch (const Nomvale::ContentError& e) {
        // Both files must be reported from one load, so the loader may not stop at the first one
        // it cannot read.
        ASSERT_EQ(e.problems().size(), 2u) << e.what();
        EXPECT_EQ(e.problems()[0].file, "content/records/FoodInfoSoundData.json");
        EXPECT_NE(e.problems()[0].message.find("not valid JSON"), std::string::npos);
        EXPECT_EQ(e.problems()[1].toString(), "content/records/StorySoundData.json: missing file");
        EXPECT_NE(std::string(e.what()).find("StorySoundData.json: missing file"), std::string::npos);
    }
}

TEST(ContentLoader, AuthoringAcceptsGapsButNotBrokenReferences) {
    ContentFixture f;
    // Four kinds of gap: a page with no marbles, a null clip, a null inside a picture list, and no
    // encouragements. Play refuses a null story clip and too few encouragements.
    f.page(0, 0)["marbleAssets"] = Json::array();
    f.page(0, 1)["storyVocal"] = nullptr;
    f.page(0, 2)["marbleSprites"] = Json::array({nullptr, ContentFixture::kPicture});
    f.storySound["storyWiseData"][2]["encourageMyPlate"] = Json::array();
    EXPECT_TRUE(problemsOf(f, ContentUse::Authoring).empty())
        << ::testing::PrintToString(problemsOf(f, ContentUse::Authoring));

    // The gaps above are still in place, so the single problem expected now must come from this
    // path. Authoring allows an empty reference but not one to a file that does not exist.
    f.page(0, 3)["marblesSound"] = Json::array({"audio/gone.ogg"});
    const std::vector<std::string> problems = problemsOf(f, ContentUse::Authoring);
    ASSERT_EQ(problems.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and leaves the end of the message open.
    EXPECT_EQ(problems[0].rfind(kSound + "storyWiseData[0].GameSounds[3].marblesSound[0]: missing sound file", 0), 0u);
}

// Loading and writing back gives the same bytes: nothing is lost and the layout is stable.
TEST(ContentLoader, WritingBackReproducesTheFiles) {
    ContentFixture f;
    // A null between list brackets is easily dropped on the way through, so one is included to
    // prove that it survives.
    f.page(1, 2)["marbleSprites"] = Json::array({nullptr, ContentFixture::kPicture});
    f.Write();
    platform::AssetStore store(f.root);
    const Nomvale::ContentSet set = ContentLoader::Load(store, ContentUse::Authoring);
    // Writes over the folder just loaded and returns the files whose content changed. An empty
    // list therefore means that each file came out as it went in.
    const std::vector<std::string> changed = Nomvale::ContentWriter::Write(set, f.root);
    EXPECT_TRUE(changed.empty()) << ::testing::PrintToString(changed);
}

}  // namespace
}  // namespace NomvaleTest
