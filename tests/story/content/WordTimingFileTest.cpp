/*
 * Checks word timing files both ways: Parse flattens JSON groups into one list of stop times or
 * reports an error, Format writes times and words in a form Parse reads back, and SplitWords cuts
 * a text into words.
 */
#include <gtest/gtest.h>

#include "story/content/WordTimingFile.h"

namespace NomvaleTest {
namespace {

using Nomvale::WordTimingFile;

struct TimingCase {
    const char* json;
    // nullopt means the text is refused; an empty list is a valid result, as for [].
    std::optional<std::vector<float>> times;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.json; }

class TimingFormat : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TimingFormat, FlatListOfStopTimesInFileOrder) {
    std::string error;
    const auto times = WordTimingFile::Parse(GetParam().json, &error);
    EXPECT_EQ(times, GetParam().times) << error;
    if (!GetParam().times) {
        EXPECT_FALSE(error.empty());
    }
}

// A word without data_start, spelled exactly so, counts as 0, while a group without words adds
// nothing. 3e66 is refused, being beyond the float range of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimingFormat,
    ::testing::Values(
        TimingCase{R"([{"words": [{"data_start": 0.5}, {"data_start": 1.2}]}, {"words": [{"data_start": 2}]}])",
                   std::vector<float>{0.5f, 1.2f, 2.0f}},
        TimingCase{R"([{"words": [{"data_start": 0.5, "word": "Hi", "data_end": 9}]}, {"other": 1}, {}])",
                   std::vector<float>{0.5f}},
        TimingCase{R"([{"words": [{}, {"Data_start": 3}, {"data_start": 1}]}])", std::vector<float>{0.0f, 0.0f, 1.0f}},
        TimingCase{R"([])", std::vector<float>{}}, TimingCase{R"({"words": [{"data_start": 1}]})", std::nullopt},
        TimingCase{R"([{"words": [)", std::nullopt},
        TimingCase{R"([{"words": [{"data_start": 1}, {"data_start": 3e66}]}])", std::nullopt}));

TEST(WordTimingFile, FormatReadsBackAndNamesEachWord) {
    const std::vector<float> times{0.4115f, 0.45f, 1.0f};
    const std::vector<std::string> words{"What", "a", "“day!”"};
    // Format rounds to three decimals, so 0.4115 comes back as 0.412.
    const std::string text = WordTimingFile::Format(times, words);
    EXPECT_EQ(WordTimingFile::Parse(text), (std::vector<float>{0.412f, 0.45f, 1.0f}));
    EXPECT_NE(text.find("      {\"data_start\": 0.412, \"word\": \"What\"},\n"), std::string::npos) << text;
}

TEST(WordTimingFile, SplitsLikeTheReadAlong) {
    // Every single space separates, so a double or trailing space gives an empty word; a line
    // break doesn't separate.
    EXPECT_EQ(WordTimingFile::SplitWords("One  two. "), (std::vector<std::string>{"One", "", "two.", ""}));
    EXPECT_EQ(WordTimingFile::SplitWords("a\nb c"), (std::vector<std::string>{"a\nb", "c"}));
}

}  // namespace
}  // namespace NomvaleTest
