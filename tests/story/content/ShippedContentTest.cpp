// The content that ships with the game: loads as the game loads it, passes the full check,
// and every page's timings fit its text and its narration clip.

#include <gtest/gtest.h>

#include "audio/authoring/ContentCheck.h"
#include "audio/authoring/ContentWriter.h"
#include "platform/assets/AssetStore.h"
#include "platform/localization/StringTable.h"
#include "story/content/ContentConventions.h"
#include "story/content/ContentLoader.h"
#include "story/content/WordTimingFile.h"

namespace NomvaleTest {
namespace {

const std::filesystem::path kContent = NOMVALE_CONTENT_DIR;

TEST(ShippedContent, HasNothingMissing) {
    platform::AssetStore store(kContent);
    // An empty list means the content passed; otherwise Describe puts the problems into the
    // failure message.
    const std::vector<Nomvale::ContentProblem> problems = Nomvale::ContentCheck::Run(store);
    EXPECT_TRUE(problems.empty()) << Nomvale::ContentError::Describe(problems);
}

// The record declarations read and write the shipped files byte for byte.
TEST(ShippedContent, RecordsWriteBackUnchanged) {
    platform::AssetStore store(kContent);
    const Nomvale::ContentSet content = Nomvale::ContentLoader::Load(store, Nomvale::ContentUse::Authoring);
    const std::filesystem::path copy = std::filesystem::path(NOMVALE_BINARY_DIR) / "shipped-records";
    // Clears what an earlier run left behind: the copy below doesn't ask to overwrite, so it would
    // throw on a file that already exists.
    std::filesystem::remove_all(copy);
    std::filesystem::create_directories(copy);
    // Write works on a full copy of the records, so the shipped folder isn't touched, and the
    // empty list expected from it stands for no changed file.
    std::filesystem::copy(kContent / "records", copy / "records", std::filesystem::copy_options::recursive);
    EXPECT_EQ(Nomvale::ContentWriter::Write(content, copy), std::vector<std::string>{});
}

// Loads once, then for each story and page brings together three sources: the English text from
// Stories.csv, the stop times parsed from the page's text asset and the narration clip. The size
// assertions must come before the indexing that relies on them.
TEST(ShippedContent, EveryPageHasOneStopTimePerWordWithinItsNarration) {
    platform::AssetStore store(kContent);
    std::vector<Nomvale::ContentProblem> problems;  // all of them are listed by HasNothingMissing
    const Nomvale::ContentSet content = Nomvale::ContentLoader::Load(store, Nomvale::ContentUse::Play, problems);
    ASSERT_EQ(content.storyData.stories.size(), static_cast<std::size_t>(Nomvale::kStoryCount));
    ASSERT_EQ(content.soundObject.storyWiseData.size(), static_cast<std::size_t>(Nomvale::kStoryCount));
    const platform::StringTable stories = platform::StringTable::read(kContent / "strings/Stories.csv");
    for (int s = 0; s < Nomvale::kStoryCount; ++s) {
        const Nomvale::StoryWiseSoundData& sound = content.soundObject.storyWiseData[static_cast<std::size_t>(s)];
        ASSERT_EQ(content.storyData.stories[static_cast<std::size_t>(s)].storyPages.size(),
                  static_cast<std::size_t>(Nomvale::kPageCount));
        // The closing page has its clip in thankYouPage, so GameSounds is sized by the game pages
        // alone and isn't indexed for that page.
        ASSERT_EQ(sound.GameSounds.size(), static_cast<std::size_t>(Nomvale::kGamePageCount));
        for (int p = 0; p < Nomvale::kPageCount; ++p) {
            SCOPED_TRACE("story " + std::to_string(s) + " page " + std::to_string(p));
            const Nomvale::StoryPageObject& page =
                content.storyData.stories[static_cast<std::size_t>(s)].storyPages[static_cast<std::size_t>(p)];
            const std::string* found = stories.find(page.storyText.entryKey, platform::LocaleIdentifier("en"));
            ASSERT_NE(found, nullptr);
            const std::string& text = *found;
            ASSERT_NE(page.textAsset, nullptr);
            const std::optional<std::vector<float>> times = Nomvale::WordTimingFile::Parse(page.textAsset->text);
            ASSERT_TRUE(times);
            // SplitWords keeps empty pieces, so a text with a double space such as "One  two."
            // needs three stop times, not two.
            EXPECT_EQ(times->size(), Nomvale::WordTimingFile::SplitWords(text).size());
            // Equal neighbours pass; only a time earlier than the one before it fails.
            EXPECT_TRUE(std::is_sorted(times->begin(), times->end()));
            const platform::AudioClip* narration = p == Nomvale::kClosingPage
                                                       ? sound.thankYouPage
                                                       : sound.GameSounds[static_cast<std::size_t>(p)].storyVocal;
            ASSERT_NE(narration, nullptr);
            // Calling back() on an empty list is undefined, so the test has to stop here first.
            ASSERT_FALSE(times->empty());
            // The last stop must fall in the clip's final second: for a 10 second clip, above 9
            // and at most 10.
            EXPECT_LE(times->back(), narration->lengthSeconds);
            EXPECT_GT(times->back(), narration->lengthSeconds - 1.0f);  // the last word ends near the clip's end
        }
    }
}

}  // namespace
}  // namespace NomvaleTest
