#include <gtest/gtest.h>

#include "app/GameContentCheck.h"
#include "story/content/ContentFixture.h"

namespace NomvaleTest {
namespace {

std::vector<std::string> check(const ContentFixture& f, Nomvale::GameContentCheck::Counts* counts = nullptr) {
    f.Write();
    platform::AssetStore store(f.root);
    std::vector<platform::FileProblem> problems;
    Nomvale::GameContentCheck::Run(store, problems, counts);
    return platform::problemLines(problems);
}

TEST(GameContentCheck, CompleteFixtureHasNothingMissing) {
    ContentFixture f;
    EXPECT_EQ(check(f), std::vector<std::string>{});
}

// What the records do not name is read too, as the game reads it: every string table whole
// (a broken row empties every label of its table), with text in every language, and every
// picture (a known format, every pixel readable, at most AssetStore::kMaxPictureSide
// pixels a side).
TEST(GameContentCheck, ReadsEveryStringTableAndEveryPicture) {
    ContentFixture f;
    f.writeText("strings/UI.csv", "entry,en,fr,key\nplay,Play,Jouer,play\nback,Back\nhome,Home,,home\n");
    // A PNG header of 4864 x 10 pixels (width and height big-endian).
    const std::string wide("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x13\0\0\0\0\x0a", 24);
    f.writeText("art/wide.png", wide);
    f.writeText("art/broken.png", "not a picture");
    f.writeText("art/cut.png", ContentFixture::png().substr(0, 50));
    const std::vector<std::string> problems = check(f);
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].rfind("content/strings/UI.csv:3: the row has 2 fields; the header has 4", 0), 0u)
        << problems[0];
    EXPECT_EQ(problems[1].rfind("content/art/broken.png: unreadable picture", 0), 0u) << problems[1];
    EXPECT_EQ(problems[2].rfind("content/art/cut.png: unreadable picture", 0), 0u) << problems[2];
    EXPECT_NE(problems[3].find("content/art/wide.png: picture"), std::string::npos) << problems[3];
    EXPECT_NE(problems[3].find("is 4864x10 pixels, larger than 4096x4096"), std::string::npos) << problems[3];

    f.writeText("strings/UI.csv", "entry,en,fr,key\nplay,Play,Jouer,play\nhome,Home,,home\n");
    f.writeText("art/wide.png", ContentFixture::png());
    f.writeText("art/broken.png", ContentFixture::png());
    f.writeText("art/cut.png", ContentFixture::png());
    EXPECT_EQ(check(f), std::vector<std::string>{"content/strings/UI.csv:3: the entry \"home\" has no \"fr\" text"});
}

// Scenes load whole (a problem of a file two scenes include is reported once); a screen or
// template no scene reaches is loaded alone, so its problems are found too, and so is a
// file that is not JSON at all; labels name entries of existing tables.
TEST(GameContentCheck, LoadsEveryScene) {
    ContentFixture f;
    f.writeText("strings/UI.csv", "entry,en,fr,key\nplay,Play,Jouer,play\n");
    f.writeText("scenes/game.json", R"({"objects": [{"include": "scenes/screens/Home.json"}]})");
    f.writeText("scenes/other.json", R"({"objects": [{"include": "scenes/screens/Home.json"}]})");
    f.writeText("scenes/screens/Home.json", R"({"name": "Home", "children": [
        {"name": "play", "components": [{"type": "Label"}, {"type": "LocalizedLabel", "entry": "play"}]},
        {"name": "quit", "components": [{"type": "Label"}, {"type": "LocalizedLabel", "entry": "quit"}]}]})");
    f.writeText("templates/Spare.json", R"({"name": "Spare", "components": [{"type": "Imagee"}]})");
    f.writeText("scenes/screens/Torn.json", R"({"name": "Torn",)");
    Nomvale::GameContentCheck::Counts counts;
    const std::vector<std::string> problems = check(f, &counts);
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0],
              "scenes/screens/Home.json: Home/quit: LocalizedLabel.entry: no entry \"quit\" in string table \"UI\"");
    EXPECT_EQ(problems[1],
              "templates/Spare.json: Spare: unknown component type \"Imagee\" (no scene uses templates/Spare.json; it "
              "was loaded on its own)");
    EXPECT_EQ(problems[2].rfind("scenes/screens/Torn.json: not valid JSON: ", 0), 0u) << problems[2];
    EXPECT_EQ(counts.scenes, 2);
    EXPECT_EQ(counts.files, 5);
    EXPECT_EQ(counts.alone, 1);
}

}  // namespace
}  // namespace NomvaleTest
