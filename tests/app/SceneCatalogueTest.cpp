// Scene names for --scene: which files get a name, which name wins, and what an argument
// resolves to.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/SceneCatalogue.h"

namespace {

namespace fs = std::filesystem;

// Builds a small content folder on disk for each test and checks which scene names the catalogue
// finds there and what file an argument leads to. The five files are chosen to clash or be left
// out: two are called game.json, one lies in a folder that gives no names, and one is not JSON, so
// two names remain. The folder is removed after each test.
class SceneCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("nomvale-scenes-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* file : {"scenes/game.json", "scenes/demos/swipe.json", "scenes/demos/game.json",
                                 "scenes/stories/Story1.json", "scenes/notes.txt"}) {
            // An ofstream does not create missing folders, so the parent has to exist first.
            fs::create_directories((root / file).parent_path());
            std::ofstream(root / file) << "{}";
        }
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(SceneCatalogueTest, NamesTheScenesOfTheTwoFoldersAndResolvesArguments) {
    const Nomvale::SceneCatalogue catalogue(root);
    ASSERT_EQ(catalogue.entries().size(), 2u);
    EXPECT_EQ(catalogue.entries()[0].name, "game");
    EXPECT_EQ(catalogue.entries()[0].file, fs::path("scenes/game.json"));  // scenes/ wins over demos/
    EXPECT_EQ(catalogue.entries()[1].name, "swipe");

    struct Case {
        const char* argument;
        const char* file;  // nullptr: an error
    };
    // Story1 has a file but no name, so its full path resolves while the bare word is an error.
    for (const Case& c : {Case{"swipe", "scenes/demos/swipe.json"}, Case{"game", "scenes/game.json"},
                          Case{"scenes/stories/Story1.json", "scenes/stories/Story1.json"}, Case{"Story1", nullptr},
                          Case{"list2", nullptr}}) {
        std::string error;
        const auto file = catalogue.resolve(c.argument, error);
        if (c.file) {
            ASSERT_TRUE(file) << c.argument << ": " << error;
            EXPECT_EQ(*file, fs::path(c.file)) << c.argument;
        } else {
            EXPECT_FALSE(file) << c.argument;
            EXPECT_NE(error.find("no scene named \"" + std::string(c.argument) + "\""), std::string::npos) << error;
            EXPECT_NE(error.find("game swipe"), std::string::npos) << error;
        }
    }
    // A scene file is a content path: it stays in the content folder.
    for (const char* outside : {"/elsewhere/x.json", "../x.json", "scenes/../../x.json"}) {
        std::string error;
        EXPECT_FALSE(catalogue.resolve(outside, error)) << outside;
        EXPECT_NE(error.find("content folder"), std::string::npos) << error;
    }
}

TEST_F(SceneCatalogueTest, AContentFolderWithoutScenesNamesNothing) {
    // This folder is never created, so the catalogue must come out empty rather than throw.
    const Nomvale::SceneCatalogue catalogue(root / "missing");
    EXPECT_TRUE(catalogue.entries().empty());
}

}  // namespace
