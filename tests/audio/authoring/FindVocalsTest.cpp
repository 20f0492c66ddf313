/*
 * Tests the authoring tools that match food names to clips and pictures, fill the story pages with
 * the matches, report what is missing, apply corrections, clean schedule text and order marbles by
 * colour. An asset helper owns clips and sprites in memory, and the tools receive pointers to
 * them. The page fixture links one schedule, two stories and the tool; Start() then assigns,
 * checks or corrects according to the flags set before it, and the tests read the outcome from the
 * shared records and the tool's lists.
 */
#include <deque>

#include <gtest/gtest.h>

#include "audio/authoring/FindVocals.h"
#include "audio/authoring/SortMarbles.h"
#include "platform/core/Log.h"

namespace NomvaleTest {
namespace {

using Nomvale::FindVocals;
using Nomvale::MarbleType;

// Clips and pictures named as the authors name their files.
class Assets {
public:
    const platform::AudioClip* clip(const std::string& name) {
        clips_.emplace_back();
        clips_.back().name = name;
        clips_.back().path = "audio/" + name + ".ogg";
        return &clips_.back();
    }
    const platform::Sprite* sprite(const std::string& name) {
        sprites_.emplace_back();
        sprites_.back().name = name;
        return &sprites_.back();
    }
    std::vector<const platform::Sprite*> sprites(std::initializer_list<const char*> names) {
        std::vector<const platform::Sprite*> out;
        for (const char* n : names) out.push_back(sprite(n));
        return out;
    }
    std::vector<const platform::AudioClip*> clips(std::initializer_list<const char*> names) {
        std::vector<const platform::AudioClip*> out;
        for (const char* n : names) out.push_back(clip(n));
        return out;
    }

private:
    // Adding at the end of a deque does not move its elements, so pointers handed out earlier stay
    // valid. A vector would break them when it grew.
    std::deque<platform::AudioClip> clips_;  // stable addresses
    std::deque<platform::Sprite> sprites_;
};

// The order of the candidates is part of a case, because among equal scores the first one wins.
struct MatchCase {
    const char* searched;
    std::vector<const char*> candidates;
    const char* expected;  // nullptr: nothing accepted
    bool food = false;     // FindFoodSprite instead of FindSprite
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << "\"" << c.searched << "\""; }

class NameComparison : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NameComparison, PicksTheFirstBestCandidateThatBeginsWithTheName) {
    Assets assets;
    FindVocals tool;
    // Only the list belonging to the chosen search is filled; the other stays empty, so a search
    // of the wrong list finds nothing.
    for (const char* c : GetParam().candidates)
        (GetParam().food ? tool.foodsprites : tool.sprites).push_back(assets.sprite(c));
    const platform::Sprite* found =
        GetParam().food ? tool.FindFoodSprite(GetParam().searched) : tool.FindSprite(GetParam().searched);
    ASSERT_EQ(tool.foundedSprites.size(), 1u);  // appended whether found or not
    EXPECT_EQ(tool.foundedSprites[0], found);
    if (GetParam().expected) {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, GetParam().expected);
    } else {
        EXPECT_EQ(found, nullptr) << found->name;
    }
}

// Milk shares four letters with both milk_Dairy and milkshake_Dessert, but the part before the
// underscore equals the name only in the first, which wins in either order. For ric no key is
// exact and the three candidates all score 3, so ricecracker wins by coming first.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameComparison,
    ::testing::Values(
        MatchCase{"Milk", {"milk_Dairy", "milkshake_Dessert"}, "milk_Dairy"},
        MatchCase{"Milk", {"milkshake_Dessert", "milk_Dairy"}, "milk_Dairy"},  // an exact key beats an equal score
        MatchCase{"apple", {"apricot", "apples_2"}, "apples_2"},
        MatchCase{"apples", {"apple"}, nullptr},                     // candidate shorter than the name
        MatchCase{"Ice Cream", {"ice-cream"}, "ice-cream", true},    // food icons drop spaces in the name
        MatchCase{"Ice Cream", {"ice-cream"}, nullptr, false},       // marble pictures keep them
        MatchCase{"pear", {"spear", "PEAR-drop_x"}, "PEAR-drop_x"},  // other first letter never considered
        MatchCase{"rice", {"ricecracker", "rice", "riceball"}, "rice"},
        MatchCase{"ric", {"ricecracker", "rice", "riceball"}, "ricecracker"}, MatchCase{"", {"apple"}, nullptr},
        MatchCase{"kiwi", {"_kiwi"}, nullptr}));  // empty candidate key

TEST(CountCommonCharacters, CountsEqualPositionsIgnoringCase) {
    FindVocals tool;
    platform::Log::ClearCaptured();
    EXPECT_EQ(tool.CountCommonCharacters("abc", "abd"), 2);
    EXPECT_EQ(tool.CountCommonCharacters("ABC", "abcdef"), 3);
    // Letters count only at the same position: c and a are swapped here, so just the final t
    // matches.
    EXPECT_EQ(tool.CountCommonCharacters("cat", "act"), 1);
    EXPECT_EQ(tool.CountCommonCharacters("", "a"), 0);
    EXPECT_TRUE(platform::Log::Contains("Compared StringHard boiled eggs"));
}

class FindVocalTest : public ::testing::Test {
protected:
    FindVocalTest() {
        sound.storyWiseData.resize(2);
        // The order is deliberate: milkshake is a partial match met before the exact milk, and
        // milkbottle comes after it to show whether the search went on.
        for (auto& story : sound.storyWiseData) story.clips = assets.clips({"milkshake", "milk", "milkbottle", "pear"});
        tool.storySoundData = &sound;
        platform::Log::ClearCaptured();
    }
    // The tool points into the records and these point to the assets, so the members are declared
    // in that order and destroyed in reverse.
    Assets assets;
    Nomvale::StorySoundObject sound;
    FindVocals tool;
};

TEST_F(FindVocalTest, StopsAtAnExactKeyAndLogsTheSearch) {
    const platform::AudioClip* milk = tool.FindVocal("Milk", 0, 2);
    ASSERT_NE(milk, nullptr);
    EXPECT_EQ(milk->name, "milk");
    EXPECT_TRUE(platform::Log::Contains("S123 : Milk i 0 p2"));
    // The score is 4 for milkshake and for milk alike, so the score cannot be what ends the
    // search; the exact key is.
    EXPECT_TRUE(platform::Log::Contains("Finding Milk With milkshake Match : 4"));
    EXPECT_TRUE(platform::Log::Contains("Found Milk With milk Match : 4 S: 0 P : 2"));
    EXPECT_FALSE(platform::Log::Contains("With milkbottle"));  // the walk stopped
    EXPECT_EQ(tool.foundedClips, (std::vector<const platform::AudioClip*>{milk}));
}

// Every story alike: a partial match ("pea" against "pear") is not a clip for the name,
// and an empty entry keeps foundedClips aligned with the searches.
TEST_F(FindVocalTest, ReturnsNothingForAPartialMatchInAnyStory) {
    for (int story : {0, 1}) {
        // Cleared for each story, so the single null entry below comes from this search alone.
        tool.foundedClips.clear();
        EXPECT_EQ(tool.FindVocal("peach", story, 0), nullptr);
        EXPECT_EQ(tool.foundedClips, (std::vector<const platform::AudioClip*>{nullptr}));
        EXPECT_TRUE(platform::Log::Contains("Vocal Not Found Stroy : " + std::to_string(story) + " Page : 0"));
    }
    EXPECT_TRUE(platform::Log::Contains("S : pear"));  // story 1, page 0 lists the considered clips
    EXPECT_EQ(tool.FindVocal("", 0, 0), nullptr);
    EXPECT_TRUE(platform::Log::Contains("S1234 :  i 0 p0"));
}

// Two stories with one page of three marbles each.
class FindVocalsPages : public ::testing::Test {
protected:
    FindVocalsPages() {
        // The stories share this one schedule, so a change to it shows in both. Plum is given no
        // clip, picture or icon below and stands for the food that is missing everywhere.
        schedule.storyMarblesSchedule = {Nomvale::MarbleSchedlue{
            {{MarbleType::Green, "Kiwi"}, {MarbleType::Green, "Plum"}, {MarbleType::Red, "Hard boiled eggs"}}}};
        schedule.strs = {"Kiwi x1 Plum x1 Hard boiled eggs x1 Milkshake x1"};
        sound.storyWiseData.resize(2);
        for (auto& story : sound.storyWiseData) {
            story.GameSounds.resize(1);
            story.marbleSchedule = &schedule;
            story.clips = assets.clips({"kiwi", "hardboiledeggs"});
        }
        tool.storySoundData = &sound;
        tool.sprites = assets.sprites({"kiwi_Fruit", "hard boiled eggs"});
        tool.foodsprites = assets.sprites({"kiwi", "hard-boiled-eggs"});
    }
    Assets assets;
    Nomvale::StoryMarbleSchedule schedule;
    Nomvale::StorySoundObject sound;
    FindVocals tool;
};

TEST_F(FindVocalsPages, AssignKeepsTheListsAlignedAndReportsMissingPictures) {
    tool.toAssignData = true;
    tool.Start();
    const Nomvale::GameSoundData& page = sound.storyWiseData[1].GameSounds[0];
    // All three marbles get an entry even though Plum has no asset. The null in its place keeps
    // index 2 pointing at the eggs in every list.
    ASSERT_EQ(page.marblesSound.size(), 3u);
    EXPECT_EQ(page.marblesSound[0]->name, "kiwi");
    EXPECT_EQ(page.marblesSound[1], nullptr);
    EXPECT_EQ(page.marbleSprites[1], nullptr);
    EXPECT_EQ(page.foodSprites[2]->name, "hard-boiled-eggs");
    EXPECT_EQ(page.marbleSprites[2], nullptr);  // "hard boiled eggs" key is "hardboiledeggs", the name keeps its spaces
    ASSERT_EQ(page.marbleAssets.size(), 3u);
    EXPECT_EQ(page.marbleAssets[0].sprite->name, "kiwi_Fruit");
    EXPECT_EQ(page.marbleAssets[2].marbleInfo.name, "Hard boiled eggs");
    // Three marbles in each of two stories make 6 searches.
    EXPECT_EQ(tool.ListToFind.size(), 6u);
    ASSERT_EQ(tool.incorrectDatas.size(), 4u);  // Plum and Hard boiled eggs, in both stories
    EXPECT_EQ(tool.incorrectDatas[3], (Nomvale::IncorrectData{"", "Hard boiled eggs", "", 1, 0, 2}));
}

TEST_F(FindVocalsPages, CheckListsEveryMissingAssetWithoutReadingPastShortPages) {
    tool.toAssignData = true;
    tool.toCheckdata = true;
    tool.marbleToFind = "kiwi_Fruit";
    // The added page has no marbles and no asset lists, so the check must go by the real sizes and
    // not assume the length of the other page.
    sound.storyWiseData[1].GameSounds.emplace_back();  // a page without marbles
    tool.Start();
    std::vector<std::string> found;
    // Story 1 is left out because it uses the same schedule and has the extra page; that page is
    // checked by the last entry.
    for (const Nomvale::IncorrectData& d : tool.incorrectDatas)
        if (d.s == 0) found.push_back(d.missingType + ":" + d.inCorrectString + ":" + std::to_string(d.n));
    // The untyped entries that assigning records are gone after the check. The eggs lack a picture
    // and a sound but not a food icon, as the icon search is the one that ignores the spaces in
    // the name.
    EXPECT_EQ(found,
              (std::vector<std::string>{"Count::3", "Smoothie:Kiwi:0", "FoodIcon:Plum:1", "MarbleIcon:Plum:1",
                                        "Sound:Plum:1", "MarbleIcon:Hard boiled eggs:2", "Sound:Hard boiled eggs:2"}));
    EXPECT_EQ(tool.incorrectDatas.back(), (Nomvale::IncorrectData{"Count", "", "", 1, 1, 0}));
}

TEST_F(FindVocalsPages, CatalogueKeepsTheFirstAssetOfEachName) {
    tool.toAssignData = tool.toCheckdata = true;
    tool.Start();
    // Case, hyphen and underscore do not count in the key, so this spelling is still
    // hardboiledeggs. Story 0 comes first, and its spelling is the one kept.
    sound.storyWiseData[1].GameSounds[0].marbleAssets[2].marbleInfo.name = "hard_boiled-Eggs";
    tool.GetallMarbleAssets();
    ASSERT_EQ(tool.marbleAssets.size(), 3u);
    EXPECT_EQ(tool.marbleAssets[2].marbleInfo.name, "Hard boiled eggs");
    EXPECT_EQ(tool.dict[2].first, "hardboiledeggs");
}

TEST_F(FindVocalsPages, CorrectionsRenameTheEntryNotOtherNamesContainingIt) {
    // The text holds the traps: Plumcake contains Plum, Ice Cream is written with a space that the
    // correction lacks, and the second Plum has two spaces that must survive.
    schedule.strs = {"Kiwi x1 Plum x1 Ice Cream x1 Plumcake x2 Plum  x3"};
    // The correction for IceCream refers to marble 3, so the page needs a fourth entry.
    schedule.storyMarblesSchedule[0].marbles.push_back({MarbleType::Silver, "IceCream"});
    // The second correction names story 1, but both stories share the schedule, so it lands in the
    // same text. The third has no replacement and must change nothing.
    tool.incorrectDatas = {
        {"", "Plum", "Prune", 0, 0, 1}, {"", "IceCream", "icecream", 1, 0, 3}, {"", "Kiwi", "", 0, 0, 0}};
    tool.toCorrectdata = true;
    tool.Start();
    EXPECT_EQ(schedule.strs[0], "Kiwi x1 Prune x1 icecream x1 Plumcake x2 Prune  x3");
    EXPECT_EQ(schedule.storyMarblesSchedule[0].marbles[1].name, "Prune");
    EXPECT_EQ(schedule.storyMarblesSchedule[0].marbles[3].name, "icecream");
    EXPECT_EQ(schedule.storyMarblesSchedule[0].marbles[0].name, "Kiwi");  // no correction given
}

TEST_F(FindVocalsPages, AllMarblesDataGivesEveryPageTheFirstSchedule) {
    // If pages took the schedule with their own index, the second page would receive Other; Kiwi
    // there proves that it takes the first.
    schedule.storyMarblesSchedule.push_back({{{MarbleType::Blue, "Other"}}});
    sound.storyWiseData[0].GameSounds.resize(2);
    for (Nomvale::GameSoundData& page : sound.storyWiseData[0].GameSounds) page.marblesSound = {nullptr};
    for (Nomvale::GameSoundData& page : sound.storyWiseData[0].GameSounds)
        page.marbleSprites = page.foodSprites = {nullptr};
    tool.AllMarblesData();
    EXPECT_EQ(sound.storyWiseData[0].GameSounds[1].marbleAssets[0].marbleInfo.name, "Kiwi");
}

TEST_F(FindVocalsPages, AssignAllMarblesFindsClipsForLoosePictures) {
    tool.sprites = assets.sprites({"kiwi slices", "mango"});
    platform::Log::ClearCaptured();
    tool.AssignAllMarbles();
    ASSERT_EQ(tool.myClips.size(), 2u);
    EXPECT_EQ(tool.myClips[0]->name, "kiwi");
    // A picture whose clip was found has its slot set to null, while the clip goes into myClips at
    // the same index.
    EXPECT_EQ(tool.sprites[0], nullptr);
    EXPECT_EQ(tool.myClips[1], nullptr);
    EXPECT_TRUE(platform::Log::Contains("My Vocal Not found :mango"));
    EXPECT_TRUE(platform::Log::Contains("S123 : mango i 0 p1"));  // story 0 searched again for k = 1
}

TEST(GString, CleansTextByTheScheduleGrammar) {
    FindVocals tool;
    // The heading and the counts go, the spaces inside a name close up, and each count leaves an
    // underscore: Ice Cream x2 becomes IceCream_. The capital X is read like the small one.
    tool.strMod = "1 of each food marble\n Ice Cream x2\tApples X3";
    tool.GString();
    EXPECT_EQ(tool.strMod, "IceCream_Apples_");
}

TEST(SortNaming, GathersRowsOfSixByColour) {
    Nomvale::StoryMarbleSchedule asset;
    Nomvale::MarbleSchedlue rows;
    // Three rows of six marbles, with the colour numbers 0 to 5 in each row. A name such as b4
    // tells the row and the colour, so the order after sorting can be read directly.
    for (char row : {'a', 'b', 'c'})
        for (int i = 0; i < 6; ++i)
            rows.marbles.push_back({static_cast<MarbleType>(i), std::string(1, row) + std::to_string(i)});
    Nomvale::MarbleSchedlue shortPage{{{MarbleType::Red, "x"}}};
    asset.storyMarblesSchedule = {rows, shortPage};
    Nomvale::SortMarbles tool;
    tool.soundData = {&asset};
    // One short page makes the result false, yet the full page is still sorted, as the order below
    // shows.
    EXPECT_FALSE(tool.SortNaming(0));  // the short page is left as it is
    std::string order;
    for (const Nomvale::MarbleInfo& m : asset.storyMarblesSchedule[0].marbles) order += m.name + " ";
    // Marbles of one colour stay in row order: a0, b0 and c0 come from positions 0, 6 and 12.
    EXPECT_EQ(order, "a0 b0 c0 a1 b1 c1 a2 b2 c2 a3 b3 c3 a4 b4 c4 a5 b5 c5 ");
    EXPECT_EQ(asset.storyMarblesSchedule[1], shortPage);
}

}  // namespace
}  // namespace NomvaleTest
