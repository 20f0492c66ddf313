/*
 * Checks how marble schedules get from text to typed lists. StringToList cuts one text into names,
 * SetSchedules turns each text in strs into a schedule, colouring names by position and regrouping
 * them by colour, and ScheduleTextFile reads colours and pages from one text or edits a single
 * page of it. The tests compare whole results, including what must stay untouched when input is
 * refused.
 */
#include <gtest/gtest.h>

#include "audio/authoring/ScheduleTextFile.h"
#include "story/content/StoryMarbleSchedule.h"

namespace NomvaleTest {
namespace {

using Nomvale::MarbleType;
using Nomvale::StoryMarbleSchedule;
using Names = std::vector<std::string>;

struct GrammarCase {
    const char* text;
    Names names;
};
void PrintTo(const GrammarCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.text)); }

class ScheduleGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(ScheduleGrammar, StringToListNames) {
    StoryMarbleSchedule schedule;
    schedule.StringToList(GetParam().text);
    EXPECT_EQ(schedule.MarblesSplited(), GetParam().names);
}

// Each x, in either case, ends a name; the count after it and the spaces inside a name are
// dropped, and so is whatever follows the last x. "Boxed x1 Pear x2" is cut into "Bo", "ed ", "1
// Pear " and "2", which leaves Bo, ed and Pear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleGrammar,
    ::testing::Values(GrammarCase{"1 of each food marble\nApples x1\nMilk x1", {"Apples", "Milk"}},
                      GrammarCase{"Apples x3 Milk", {"Apples"}},              // last entry without x is lost
                      GrammarCase{"Boxed x1 Pear x2", {"Bo", "ed", "Pear"}},  // x inside a name ends it
                      GrammarCase{"Ice Cream x2\tHard boiled eggs X1\r\n", {"IceCream", "Hardboiledeggs"}},
                      GrammarCase{"Apples x1 and then some words", {"Apples"}},  // text after the last entry dropped
                      GrammarCase{"Apples  x1 x2 Milk x1", {"Apples", "", "Milk"}},  // empty pieces are kept
                      GrammarCase{"", {}}, GrammarCase{"no entries here", {}}));

TEST(SetSchedules, ColoursByPositionThenGroupsByColourOrder) {
    StoryMarbleSchedule schedule;
    schedule.marbleTypes = {MarbleType::Red,    MarbleType::Purple, MarbleType::Green,
                            MarbleType::Yellow, MarbleType::Silver, MarbleType::Blue};
    // The first text holds three rows of six names, and entry i takes colour i % 6. Row r of
    // colour c ends up at 3 * c + r: pb is entry 7, so Purple (7 % 6 = 1), and lands at 3 * 1 + 1
    // = 4.
    schedule.strs = {
        "ra x1 pa x1 ga x1 ya x1 sa x1 ba x1\nrb x1 pb x1 gb x1 yb x1 sb x1 bb x1\nrc x1 pc x1 gc x1 yc x1 sc x1 bc x1",
        "", "1 of each food marble\nkiwi x1 cheese x1"};
    ASSERT_TRUE(schedule.SetSchedules());
    ASSERT_EQ(schedule.storyMarblesSchedule.size(), 3u);

    Names names;
    for (const Nomvale::MarbleInfo& m : schedule.storyMarblesSchedule[0].marbles) names.push_back(m.name);
    EXPECT_EQ(names, (Names{"ra", "rb", "rc", "pa", "pb", "pc", "ga", "gb", "gc", "ya", "yb", "yc", "sa", "sb", "sc",
                            "ba", "bb", "bc"}));
    EXPECT_EQ(schedule.storyMarblesSchedule[0].marbles[3].type, MarbleType::Purple);
    EXPECT_EQ(schedule.storyMarblesSchedule[0].marbles[17].type, MarbleType::Blue);
    // An empty text still yields a schedule, so schedule indexes stay equal to the indexes in
    // strs.
    EXPECT_TRUE(schedule.storyMarblesSchedule[1].marbles.empty());
    ASSERT_EQ(schedule.storyMarblesSchedule[2].marbles.size(), 2u);
    // The heading line takes no position, so kiwi is entry 0 (Red) and cheese entry 1 (Purple).
    EXPECT_EQ(schedule.storyMarblesSchedule[2].marbles[1], (Nomvale::MarbleInfo{MarbleType::Purple, "cheese"}));

    const auto first = schedule.storyMarblesSchedule;
    ASSERT_TRUE(schedule.SetSchedules());
    EXPECT_EQ(schedule.storyMarblesSchedule, first);  // rebuilt, not appended to
}

TEST(SetSchedules, RefusesAColourOrderWithoutSixDifferentColours) {
    for (const std::vector<MarbleType>& types :
         {std::vector<MarbleType>{MarbleType::Green, MarbleType::Red},
          std::vector<MarbleType>{MarbleType::Green, MarbleType::Red, MarbleType::Blue, MarbleType::Yellow,
                                  MarbleType::Purple, MarbleType::Red}}) {
        StoryMarbleSchedule schedule;
        schedule.marbleTypes = types;
        schedule.strs = {"a x1 b x1 c x1"};
        // Filled beforehand to show that a refused call leaves the old schedules in place.
        schedule.storyMarblesSchedule = {Nomvale::MarbleSchedlue{{{MarbleType::Green, "kept"}}}};
        EXPECT_FALSE(schedule.SetSchedules());
        ASSERT_EQ(schedule.storyMarblesSchedule.size(), 1u);
        EXPECT_EQ(schedule.storyMarblesSchedule[0].marbles[0].name, "kept");
    }
}

TEST(ScheduleTextFile, ReadsColoursAndPages) {
    const Nomvale::ScheduleTextFile file = Nomvale::ScheduleTextFile::Parse(
        "# Colours: Green Red Yellow Blue Silver Purple\r\n# Page 1\nbroccoli x1  banana x1\ncarrot x1\n\n# Page 2\n# "
        "Page 3\npear x1\n");
    EXPECT_EQ(file.marbleTypes, (std::vector<MarbleType>{MarbleType::Green, MarbleType::Red, MarbleType::Yellow,
                                                         MarbleType::Blue, MarbleType::Silver, MarbleType::Purple}));
    // Spacing and line breaks inside a page are kept, the blank line at its end is not, and a page
    // without lines still holds its place as an empty string.
    EXPECT_EQ(file.strs, (Names{"broccoli x1  banana x1\ncarrot x1", "", "pear x1"}));
}

TEST(ScheduleTextFile, EditsOnePageAndKeepsTheRestAsWritten) {
    using Nomvale::ScheduleTextFile;
    const std::string text =
        "# Colours: Green Red Yellow Blue Silver Purple\r\n# Page 1\negg x1  pear x1\r\n# Page 2\negg x1\n"
        "# a note about egg\nfriedegg x1  egg x1\n";
    const auto rename = [](std::string_view page) {
        std::string out(page);
        // The new name is as long as the old one, so the search can go on 5 characters later, just
        // past "egg x". Looking at the character before the match leaves friedegg alone.
        for (std::size_t at = out.find("egg x"); at != std::string::npos; at = out.find("egg x", at + 5))
            if (at == 0 || out[at - 1] == ' ' || out[at - 1] == '\n') out.replace(at, 3, "ham");
        return out;
    };
    // Pages count from 0 here, so 1 is the page under "# Page 2".
    const std::string edited = ScheduleTextFile::EditPage(text, 1, rename);
    EXPECT_EQ(edited,
              "# Colours: Green Red Yellow Blue Silver Purple\r\n# Page 1\negg x1  pear x1\r\n# Page 2\nham x1\n"
              "# a note about egg\nfriedegg x1  ham x1\n");
    // What the build imports from the edited file is the edit of the page text it read.
    EXPECT_EQ(ScheduleTextFile::Parse(edited).strs[1], rename(ScheduleTextFile::Parse(text).strs[1]));
    EXPECT_EQ(ScheduleTextFile::EditPage(text, 0, rename),
              "# Colours: Green Red Yellow Blue Silver Purple\r\n# Page 1\nham x1  pear x1\r\n# Page 2\negg x1\n"
              "# a note about egg\nfriedegg x1  egg x1\n")
        << "line ends kept";
    // The text has two pages, so index 2 is out of range. The edit in the call after this one
    // returns a single line for a page of several, which is refused too.
    EXPECT_THROW(ScheduleTextFile::EditPage(text, 2, rename), std::runtime_error);
    EXPECT_THROW(ScheduleTextFile::EditPage(text, 1, [](std::string_view) { return std::string("one line"); }),
                 std::runtime_error);
}

TEST(ScheduleTextFile, NamesTheLineAtFault) {
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"# Colours: Green Pink\n# Page 1\n", "line 1: unknown colour \"Pink\""},
             {"# Colours: Green\napple x1\n", "line 2: text before the first \"# Page\" heading"},
             {"# Page 1\napple x1\n", "no \"# Colours:\" line"}}) {
        try {
            Nomvale::ScheduleTextFile::Parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            // Messages are compared whole: line numbers count from 1, and a missing colour line
            // has none to give.
            EXPECT_EQ(e.what(), message);
        }
    }
}

}  // namespace
}  // namespace NomvaleTest
