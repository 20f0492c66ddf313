/*
 * Deals marbles from an 18-marble page over thousands of seeds and checks the 16 indexes that come
 * back: how many each colour group gives, that doubles come first, and when a drawn treat gives
 * way to the group's third marble. page() builds the input, and each seed starts its own generator
 * so that a failure names the seed that repeats it. The last tests cover the log lines, a page
 * that is too short and how SetData joins its parallel lists into marbleAssets.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "story/content/GameSoundData.h"
#include "story/content/StringUtils.h"

namespace NomvaleTest {
namespace {

using Nomvale::GameSoundData;
using Nomvale::MarbleType;

// A page whose 18 marbles are named m0..m17 (group g is colour g), with the three names
// of group 4 (entries 12..14) and any other names replaced as given.
GameSoundData page(const std::vector<std::pair<int, std::string>>& names = {}) {
    GameSoundData data;
    for (int i = 0; i < 18; ++i)
        data.marbleAssets.push_back(
            {nullptr, nullptr, nullptr, {static_cast<MarbleType>(i / 3), "m" + std::to_string(i)}});
    for (const auto& [i, name] : names) data.marbleAssets[static_cast<std::size_t>(i)].marbleInfo.name = name;
    return data;
}

// Marbles dealt from each group, 16 in all. A group starts at the sum of the sizes before it, so
// group 4 fills result positions 13 and 14 (4 + 3 + 2 + 4 = 13) and group 5 fills position 15.
constexpr int kGroupSizes[6] = {4, 3, 2, 4, 2, 1};

// Thousands of deals log 16 lines each; keep them out of the test output.
struct QuietLog {
    QuietLog() { platform::Log::SetEcho(false); }
    // Runs also when an ASSERT leaves the test early, so the echo can't stay off for later tests.
    // It turns the echo on whatever it was before, so two of these must not be nested.
    ~QuietLog() { platform::Log::SetEcho(true); }
};
constexpr int kSeeds = 3000;

TEST(GiveRandomIndexes, AlwaysDealsTheGroupSizesInGroupOrder) {
    const QuietLog quiet;
    const GameSoundData data = page();
    std::set<std::vector<int>> orders;  // which marble of group 0 got the double, and so on
    for (int seed = 0; seed < kSeeds; ++seed) {
        platform::Random random(static_cast<std::uint64_t>(seed));
        const std::vector<int> r = data.GiveRandomIndexes(random);
        ASSERT_EQ(r.size(), 16u);
        std::size_t at = 0;
        for (int g = 0; g < 6; ++g) {
            const std::vector<int> group(r.begin() + static_cast<std::ptrdiff_t>(at),
                                         r.begin() + static_cast<std::ptrdiff_t>(at + kGroupSizes[g]));
            at += static_cast<std::size_t>(kGroupSizes[g]);
            for (int index : group)
                ASSERT_TRUE(index >= 3 * g && index < 3 * g + 3) << "seed " << seed << " group " << g;
            const std::set<int> distinct(group.begin(), group.end());
            // Three marbles fill four slots in groups 0 and 3, and two fill three slots in group
            // 1, so one of them must come twice. Groups 2 and 4 give two different marbles, group
            // 5 a single one.
            const std::size_t expectedDistinct = g == 0 || g == 3 ? 3 : g == 5 ? 1 : 2;
            ASSERT_EQ(distinct.size(), expectedDistinct) << "seed " << seed << " group " << g;
            if (g == 0 || g == 1 || g == 3) {
                ASSERT_EQ(group[0], group[1]) << "the slot-0 marble comes twice, first";
            }
        }
        // Three choices for the doubled marble times two orders of the others give six possible
        // rows, such as 0,0,1,2 and 0,0,2,1.
        orders.insert(std::vector<int>(r.begin(), r.begin() + 4));
    }
    EXPECT_EQ(orders.size(), 6u);  // every order of group 0's three marbles occurs
}

struct TreatCase {
    const char* what;
    std::vector<std::pair<int, std::string>> names;
    bool ruleApplies;
    // Marble index expected at position 14 once the rule fires; -1 where it doesn't apply, and
    // then it isn't compared.
    int substitute;
};
void PrintTo(const TreatCase& c, std::ostream* os) { *os << c.what; }

class TreatRule : public ::testing::TestWithParam<TreatCase> {};

// The treat page draws exactly like a plain page with the same seed; only result position
// 14 may differ, and only when 13 and 14 are the two treats.
TEST_P(TreatRule, ReplacesTheSecondTreatOnlyWhenBothAreDrawn) {
    const QuietLog quiet;
    const GameSoundData plain = page();
    const GameSoundData treats = page(GetParam().names);
    int replaced = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
        // Equal seeds give both pages the same draws, so a difference between drawn and dealt
        // comes from the names alone.
        platform::Random a(static_cast<std::uint64_t>(seed)), b(static_cast<std::uint64_t>(seed));
        const std::vector<int> drawn = plain.GiveRandomIndexes(a);
        const std::vector<int> dealt = treats.GiveRandomIndexes(b);
        ASSERT_EQ(dealt.size(), 16u);
        for (std::size_t i = 0; i < 16; ++i)
            if (i != 14) {
                ASSERT_EQ(dealt[i], drawn[i]) << "seed " << seed << " position " << i;
            }
        // Looks names up on the treat page even for indexes drawn from the plain one, whose names
        // are just m0..m17.
        auto lower = [&](int index) {
            return Nomvale::Utils::ToLower(treats.marbleAssets[static_cast<std::size_t>(index)].marbleInfo.name);
        };
        const bool bothTreats = (lower(drawn[13]) == "smoothie" && lower(drawn[14]) == "icecream") ||
                                (lower(drawn[13]) == "icecream" && lower(drawn[14]) == "smoothie");
        if (GetParam().ruleApplies && bothTreats) {
            // In the first case, drawing 12 and 13 (smoothie and icecream) in either order must
            // turn position 14 into marble 14, the cake, while position 13 stays as drawn.
            ASSERT_EQ(dealt[14], GetParam().substitute) << "seed " << seed;
            ++replaced;
        } else {
            ASSERT_EQ(dealt[14], drawn[14]) << "seed " << seed;
        }
        if (GetParam().ruleApplies) {
            const std::set<std::string> group4{lower(dealt[13]), lower(dealt[14])};
            ASSERT_FALSE(group4.count("smoothie") && group4.count("icecream")) << "both treats offered, seed " << seed;
        }
    }
    // Without a single swap the loop would pass while proving nothing about the substitute.
    if (GetParam().ruleApplies) {
        EXPECT_GT(replaced, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreatRule,
    ::testing::Values(
        TreatCase{"both treats and a third marble", {{12, "smoothie"}, {13, "icecream"}, {14, "cake"}}, true, 14},
        TreatCase{"letter case does not matter", {{12, "IceCream"}, {13, "cake"}, {14, "SMOOTHIE"}}, true, 13},
        TreatCase{"the third marble first", {{12, "pie"}, {13, "Smoothie"}, {14, "icecream"}}, true, 12},
        TreatCase{"one treat only", {{12, "smoothie"}, {13, "cake"}, {14, "pie"}}, false, -1},
        TreatCase{"three treat names", {{12, "smoothie"}, {13, "smoothie"}, {14, "icecream"}}, false, -1},
        TreatCase{"treats outside entries 12..14", {{9, "smoothie"}, {10, "icecream"}, {12, "smoothie"}}, false, -1}));

TEST(GiveRandomIndexes, LogsEachDealtMarbleAndRefusesShortPages) {
    // Earlier tests in the same process may have logged the same kind of lines, which would upset
    // the count of 16.
    platform::Log::ClearCaptured();
    platform::Random random(7);
    const std::vector<int> r = page().GiveRandomIndexes(random);
    EXPECT_EQ(platform::Log::Count("Res1 : "), 16u);
    // Log lines count from 1, so result position 15 is logged as 16.
    EXPECT_TRUE(platform::Log::Contains("Res1 : 16. m" + std::to_string(r[15])));

    GameSoundData shortPage = page();
    shortPage.marbleAssets.pop_back();
    EXPECT_TRUE(shortPage.GiveRandomIndexes(random).empty());
    EXPECT_TRUE(platform::Log::Contains("17 marbles", platform::LogLevel::Error));
}

TEST(SetData, BuildsOneAssetPerVoiceClipAndReplacesTheOldList) {
    platform::AudioClip clips[18];
    platform::Sprite marbles[18], foods[18];
    GameSoundData data;
    Nomvale::MarbleSchedlue schedule;
    for (int i = 0; i < 18; ++i) {
        data.marblesSound.push_back(&clips[i]);
        data.marbleSprites.push_back(&marbles[i]);
        data.foodSprites.push_back(&foods[i]);
        schedule.marbles.push_back({static_cast<MarbleType>(i / 3), "food" + std::to_string(i)});
    }
    schedule.marbles.push_back({MarbleType::Silver, "extra"});  // longer schedules are fine
    // Thirty stale entries: a SetData that appended, or only overwrote the first 18, would fail
    // the size check.
    data.marbleAssets.resize(30);

    ASSERT_TRUE(data.SetData({}, schedule));
    ASSERT_EQ(data.marbleAssets.size(), 18u);
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(data.marbleAssets[i].clip, &clips[i]);
        EXPECT_EQ(data.marbleAssets[i].sprite, &marbles[i]);
        EXPECT_EQ(data.marbleAssets[i].foodIcon, &foods[i]);
        EXPECT_EQ(data.marbleAssets[i].marbleInfo, schedule.marbles[i]);
    }

    // A list shorter than the clips is refused and nothing is lost.
    const std::vector<Nomvale::MarbleAsset> before = data.marbleAssets;
    data.foodSprites.pop_back();
    EXPECT_FALSE(data.SetData({}, schedule));
    EXPECT_EQ(data.marbleAssets, before);
}

}  // namespace
}  // namespace NomvaleTest
