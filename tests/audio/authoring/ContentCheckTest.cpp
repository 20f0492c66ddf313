/*
 * Runs the content check on records that a fixture writes to disk and compares its report with
 * exact lines of text. A test edits the fixture in memory first; check() then writes it out, opens
 * an asset store on its root and returns each problem as a string. The parameterised cases break
 * one thing each and must yield exactly one problem, while the last test covers faults that are
 * reported at every use.
 */
#include <functional>

#include <gtest/gtest.h>

#include "audio/authoring/ContentCheck.h"
#include "story/content/ContentFixture.h"

namespace NomvaleTest {
namespace {

std::vector<std::string> check(const ContentFixture& f) {
    // Writing comes first and the store is new for each call, so a test that changes the fixture
    // and checks again sees the changed files.
    f.Write();
    platform::AssetStore store(f.root);
    std::vector<std::string> lines;
    for (const Nomvale::ContentProblem& p : Nomvale::ContentCheck::Run(store)) lines.push_back(p.toString());
    return lines;
}

TEST(ContentCheck, CompleteFixtureHasNothingMissing) {
    ContentFixture f;
    EXPECT_TRUE(check(f).empty()) << ::testing::PrintToString(check(f));
}

// The edit is made before anything is written, and the expected text is the whole report line,
// with the record's path and the indices inside it.
struct CheckCase {
    const char* what;
    std::function<void(ContentFixture&)> breakIt;
    const char* expected;
};
// GoogleTest finds this overload by argument type and prints the description when a case fails.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class ContentCheckFinds : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ContentCheckFinds, TheOneProblem) {
    ContentFixture f;
    GetParam().breakIt(f);
    const std::vector<std::string> problems = check(f);
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentCheckFinds,
    ::testing::Values(
        CheckCase{"a word more than the timings",
                  [](ContentFixture& f) {
                      // Split at single spaces, the text gives One, two, an empty word and three.,
                      // so 4 words stand against 3 stop times.
                      f.stories += "story9_page0,One two  three.,x,story9_page0\n";  // the double space is a word too
                      f.storyData["stories"][1]["storyPages"][3]["storyText"]["entry"] = "story9_page0";
                  },
                  "content/records/StoryDataObject.json: stories[1].storyPages[3].textAsset: audio/timing/page.json "
                  "has 3 stop "
                  "times for the 4 words of Stories/story9_page0"},
        CheckCase{
            "no such entry",
            [](ContentFixture& f) { f.storyData["stories"][0]["storyTitle"]["entry"] = "story0_title"; },
            "content/records/StoryDataObject.json: stories[0].storyTitle: no entry story0_title in table Stories"},
        CheckCase{"no such table",
                  [](ContentFixture& f) { f.storyData["stories"][3]["storyPages"][0]["storyText"]["table"] = "Tales"; },
                  "content/records/StoryDataObject.json: stories[3].storyPages[0].storyText: "
                  "content/strings/Tales.csv: missing file"},
        CheckCase{
            "marbles out of date with the schedule",
            [](ContentFixture& f) { f.page(0, 2)["marbleAssets"][7]["marbleInfo"]["name"] = "food8"; },
            "content/records/StorySoundObject.json: storyWiseData[0].GameSounds[2].marbleAssets[7].marbleInfo: food8 "
            "(Red) but the schedule lists food7 (Red); run nomvale-author assign"}));

// Some faults show at every use; they are listed once per use, so only the first is compared.
TEST(ContentCheck, ListsEveryUseOfAMissingNameOrWrongColour) {
    ContentFixture f;
    const std::string allNames = f.marbles;
    f.marbles = "entry,en,fr,key\n";
    // Starting at 1 leaves out food0 alone; food1 to food17 keep their names.
    for (int i = 1; i < 18; ++i)
        f.marbles += ContentFixture::name(i) + ",Food,Aliment," + ContentFixture::name(i) + "\n";
    std::vector<std::string> problems = check(f);
    // Four stories of four game pages use food0 once each, which makes 16. The last entry is
    // therefore story 3, page 3.
    ASSERT_EQ(problems.size(), 16u);
    EXPECT_EQ(
        problems[15],
        "content/records/StorySoundObject.json: storyWiseData[3].GameSounds[3].marbleAssets[0].marbleInfo: no display "
        "name food0 in table Marbles");

    // The names are restored first, so that the colour is the only fault left.
    f.marbles = allNames;
    f.catalogue[16]["type"] = "Blue";
    problems = check(f);
    ASSERT_EQ(problems.size(), 16u + 4u);  // 16 game pages, 4 schedule pages
    EXPECT_EQ(
        problems[0],
        "content/records/StorySoundObject.json: storyWiseData[0].GameSounds[0].marbleAssets[16].marbleInfo: food16 is "
        "Purple here but Blue in the catalogue");
    // The schedule's problems follow the 16 from the game pages, so index 16 is its first.
    EXPECT_EQ(
        problems[16],
        "content/records/schedules/story.json: storyMarblesSchedule[0].marbles[16]: food16 is Purple here but Blue in "
        "the catalogue");
}

}  // namespace
}  // namespace NomvaleTest
