// The story manager: the order of play through pages and mini-games, going back and home,
// the balanced-meal hand-over after its wait, and the collected marbles with the save file.

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/StoryPosition.h"
#include "collection/SaveData.h"
#include "collection/SaveSystem.h"
#include "platform/core/Log.h"
#include "story/StoryFixture.h"

namespace nvtest {
namespace {

using Nomvale::SaveSystem::CollectedMarbleList;
using Nomvale::SaveSystem::SaveSystem;

// Drives a real story manager through its public calls and checks the outcome from outside: the
// fixture's string of active pages, games and panels, the story and page numbers, and the save
// file on disk. Delays are passed by stepping frames of 1/60 s, so a wait is written as a frame
// count. The order-of-play tests run cumulative steps in which each expectation depends on the
// calls before it. The collection tests share one save path, which the fixture clears once per
// test, so a test that loops over cases has to clear it again for each case.
struct Step {
    const char* what;
    std::function<void(Nomvale::StoryManager::StoryManager&, platform::GameObject& plate)> act;
    std::string screen;
    int storyNO;
    int pageNO;
};

// The plate game closes itself when it hands over (it belongs to the plate game).
void PlateNext(Nomvale::StoryManager::StoryManager& m, platform::GameObject& plate) {
    // The page number was already advanced when the page was left, so this opens the next page
    // without counting further. Switching the plate off last stands in for the game closing
    // itself; the manager is not relied on to do it.
    m.OpenStoryPage();
    m.SaveMarblesData();
    plate.setActive(false);
}

TEST_F(StoryTest, StoryPlaysPagesThenGamesAndGoesBackAndHome) {
    auto& m = CreateManager();
    using M = Nomvale::StoryManager::StoryManager;
    // The steps share one manager, so their order matters. NextStory raises pageNO from 0 to 1
    // while the gobble game is showing, both games run with 1, and the plate's hand-over then
    // opens s1p1. Home leaves the numbers at 1 and 1; only opening a card sets the page back to 0.
    const std::vector<Step> steps = {
        {"card of story 1", [](M& sm, auto&) { sm.OpenStory(1); }, "s1p0", 1, 0},
        {"page next", [](M& sm, auto&) { sm.NextStory(); }, "gobble", 1, 1},
        {"gobble next", [](M& sm, auto&) { sm.OpenMyPlateLearning(); }, "plate", 1, 1},
        {"plate next", PlateNext, "s1p1", 1, 1},
        {"page previous", [](M& sm, auto&) { sm.PrevStory(); }, "s1p0", 1, 0},
        {"page next again", [](M& sm, auto&) { sm.NextStory(); }, "gobble", 1, 1},
        {"gobble next again", [](M& sm, auto&) { sm.OpenMyPlateLearning(); }, "plate", 1, 1},
        {"plate next again", PlateNext, "s1p1", 1, 1},
        {"home", [](M& sm, auto&) { sm.CloseAllStory(); }, "selection", 1, 1},
        {"another story's card", [](M& sm, auto&) { sm.OpenStory(0); }, "s0p0", 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(m, *plate);
        EXPECT_EQ(Screen(), step.screen);
        EXPECT_EQ(m.storyNO, step.storyNO);
        EXPECT_EQ(m.pageNO, step.pageNO);
        const std::optional<Nomvale::StoryPosition> position = Nomvale::CurrentStoryPosition();
        // The free function has to agree with the manager's own fields. This is an ASSERT because
        // the lines below dereference the optional.
        ASSERT_TRUE(position);
        EXPECT_EQ(position->storyNO, step.storyNO);
        EXPECT_EQ(position->pageNO, step.pageNO);
        // The music is quieter on the selection screen, 0.1, than in pages and mini-games alike,
        // 0.15.
        EXPECT_FLOAT_EQ(music->volume(), step.screen == "selection" ? 0.1f : 0.15f);
    }
}

TEST_F(StoryTest, OpeningAStoryHidesTheSelectionScreenButKeepsItOnTheStack) {
    auto& m = CreateManager();
    m.OpenStory(0);
    EXPECT_FALSE(selection->IsShown());
    // Only visibility changes. The selection panel stays the top stack entry, so a panel opened
    // over the story later lands above it.
    EXPECT_EQ(Nomvale::UI::PanelManager::instance->panelStack.back(),
              Nomvale::UI::PanelClass::Of<StorySelectionScreen>());
}

TEST_F(StoryTest, FourthPlateGameHandsOverToTheBalancedMealAfterItsWaitThenTheLastPage) {
    auto& m = CreateManager();
    bool balancedMode = false;
    // The hook is static and the lambda refers to a local, so it must not be called once the test
    // body has ended; the fixture's TearDown clears it.
    Nomvale::StoryManager::StoryManager::enterBalancedMealMode = [&] { balancedMode = true; };
    m.OpenStory(1);
    // Three full rounds take pageNO from 0 to 3. The fourth NextStory below raises it to 4, the
    // index of the last of the five pages.
    for (int p = 0; p < 3; ++p) {
        m.NextStory();
        m.OpenMyPlateLearning();
        PlateNext(m, *plate);
    }
    ASSERT_EQ(Screen(), "s1p3");
    m.NextStory();
    m.OpenMyPlateLearning();
    ASSERT_EQ(Screen(), "plate");
    ASSERT_EQ(m.pageNO, 4);

    m.OpenBalancedMealMiniGame();
    plate->setActive(false);  // the plate game closes itself, clearing its mode
    frames(2);                // 33 ms of the 100 ms wait
    EXPECT_FALSE(balancedMode);
    // During the wait neither a page nor a game is active, so the screen string is empty.
    EXPECT_EQ(Screen(), "");
    // Ten frames in all, about 167 ms, which is past the 100 ms wait.
    frames(8);
    EXPECT_TRUE(balancedMode);
    EXPECT_EQ(Screen(), "plate");

    PlateNext(m, *plate);
    EXPECT_EQ(Screen(), "s1p4");
    m.NextStory();  // no next control on the last page, but should it run: page 0 again
    EXPECT_EQ(Screen(), "s1p0");
    EXPECT_EQ(m.storyNO, 1);
    EXPECT_EQ(m.pageNO, 0);
}

TEST_F(StoryTest, LeavingTheStoryClosesWhateverIsOpenAndWritesTheCollectionFromThePlateGameOnly) {
    struct Case {
        const char* from;
        // Runs right after OpenStory(1), which is why the page case has nothing to do.
        std::function<void(Nomvale::StoryManager::StoryManager&)> reach;
        bool writes;
    };
    using M = Nomvale::StoryManager::StoryManager;
    const std::vector<Case> cases = {
        {"a page", [](M&) {}, false},
        {"the gobble session", [](M& sm) { sm.NextStory(); }, false},
        {"the plate game",
         [](M& sm) {
             sm.NextStory();
             sm.OpenMyPlateLearning();
         },
         true},
        {"the balanced-meal hand-over", [](M& sm) { sm.OpenBalancedMealMiniGame(); }, false},
    };
    auto& m = CreateManager();
    bool balancedMode = false;
    Nomvale::StoryManager::StoryManager::enterBalancedMealMode = [&] { balancedMode = true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Removing the file first means that its existence after leaving can only come from this
        // case.
        std::filesystem::remove(SaveSystem::FilePath());
        m.OpenStory(1);
        c.reach(m);
        EXPECT_TRUE(m.IsInStory());
        m.LeaveStory();
        EXPECT_EQ(Screen(), "selection");
        EXPECT_FALSE(m.IsInStory());
        EXPECT_EQ(std::filesystem::exists(SaveSystem::FilePath()), c.writes);
        // Matters most for the hand-over case, whose 100 ms wait is still pending when the story
        // is left and must be cancelled.
        frames(10);  // past the balanced-meal wait: nothing reopens
        EXPECT_EQ(Screen(), "selection");
        EXPECT_FALSE(balancedMode);
    }
}

TEST_F(StoryTest, ACardsOpeningWaitsForItsTitleAndLeavingCancelsIt) {
    auto& m = CreateManager();
    m.OpenStoryAfter(1, 500);
    EXPECT_TRUE(m.IsOpeningPending());
    EXPECT_FALSE(m.IsInStory());
    frames(27);  // 450 ms
    EXPECT_EQ(Screen(), "selection");
    // 31 frames make about 517 ms, just past the 500 ms delay.
    frames(4);
    EXPECT_EQ(Screen(), "s1p0");
    EXPECT_FALSE(m.IsOpeningPending());

    m.LeaveStory();
    m.OpenStoryAfter(0, 500);
    frames(6);
    m.LeaveStory();  // the back key meanwhile
    EXPECT_FALSE(m.IsOpeningPending());
    frames(60);
    EXPECT_EQ(Screen(), "selection");

    m.OpenStoryAfter(0, 500);
    m.OpenStoryAfter(1, 0);  // a later opening replaces a waiting one
    // One second also covers the moment the replaced opening of story 0 would have fired; had it
    // survived, s0p0 would be on screen.
    frames(60);
    EXPECT_EQ(Screen(), "s1p0");
    EXPECT_EQ(m.storyNO, 1);
}

TEST_F(StoryTest, TheBackKeyClosesAScreenShownOverTheStoryBeforeLeavingIt) {
    AddPanel<PanelA>();  // stands in for the food info screen a tally button opens
    auto& m = CreateManager();
    m.OpenStory(0);
    m.NextStory();
    Nomvale::UI::PanelManager::ShowPanel<PanelA>(false);
    input->injectBack();
    frames(1);
    EXPECT_EQ(Screen(), "gobble");  // the screen over it closed, the game goes on
    EXPECT_EQ(Nomvale::UI::PanelManager::instance->panelStack.back(),
              Nomvale::UI::PanelClass::Of<StorySelectionScreen>());
    input->injectBack();
    frames(1);
    EXPECT_EQ(Screen(), "selection");
}

TEST_F(StoryTest, PreviousOnTheFirstPageStaysThere) {
    auto& m = CreateManager();
    m.OpenStory(0);
    // Page 0 has no predecessor, so the number must not drop to -1 and the page must stay active.
    m.PrevStory();
    EXPECT_EQ(Screen(), "s0p0");
    EXPECT_EQ(m.pageNO, 0);
}

// CreateManager is deliberately not called, so the position is an empty optional rather than story
// 0, page 0.
TEST_F(StoryTest, NoStoryManagerMeansNoStoryPosition) { EXPECT_FALSE(Nomvale::CurrentStoryPosition()); }

std::vector<std::string> Names(const std::optional<CollectedMarbleList>& list) {
    // The marker keeps a missing list distinct from an empty one, which gives an empty vector.
    if (!list) return {"<absent>"};
    return {list->names().begin(), list->names().end()};
}

TEST_F(StoryTest, SaveDataAddsEachNameOnceCaseSensitiveWithoutWriting) {
    auto& m = CreateManager();
    EXPECT_FALSE(m.collectedMarbles);
    // Four calls leave three names in first-seen order: the second "Apple" is dropped, while
    // "apple" counts as another name.
    for (const char* name : {"Apple", "apple", "Apple", "Broccoli"}) m.SaveData(name);
    EXPECT_EQ(Names(m.collectedMarbles), (std::vector<std::string>{"Apple", "apple", "Broccoli"}));
    EXPECT_TRUE(platform::Log::Contains("Got Data To Save : Broccoli"));
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::FilePath()));
}

TEST_F(StoryTest, SavingBeforeAnyMarbleWritesARecordWithoutAList) {
    auto& m = CreateManager();
    m.SaveMarblesData();
    const std::optional<SaveData> record = SaveSystem::ReadFile(SaveSystem::FilePath());
    ASSERT_TRUE(record);
    // Two levels are checked: the record itself can be read, but the list inside it is absent, not
    // empty.
    EXPECT_FALSE(record->collectedMarble);
}

TEST_F(StoryTest, ManagerStartsWithTheSavedCollection) {
    // Has to be written before CreateManager, because the manager picks up the saved collection as
    // it starts.
    SaveSystem::SaveDataToFile(SaveData{CollectedMarbleList{"Apple", "Milk"}});
    auto& m = CreateManager();
    EXPECT_EQ(Names(m.collectedMarbles), (std::vector<std::string>{"Apple", "Milk"}));
    m.SaveData("Rice");
    m.SaveMarblesData();
    EXPECT_EQ(SaveSystem::LoadData(), SaveData{m.collectedMarbles});
}

TEST_F(StoryTest, ReloadKeepsNamesNotYetWritten) {
    struct Case {
        const char* what;
        std::optional<std::string> fileBytes;  // none: no file; else the file is written so
        // Used only when fileBytes is not set; nullopt then writes a valid record that has no
        // list.
        std::optional<CollectedMarbleList> inFile;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"file list then unsaved names", std::nullopt, CollectedMarbleList{"Apple", "Milk"}, {"Apple", "Milk", "Rice"}},
        {"file without a list", std::nullopt, std::nullopt, {"Apple", "Rice"}},
        {"corrupt file", std::string("not a save file"), std::nullopt, {"Apple", "Rice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the new manager would start with the names left in the file by the previous
        // case.
        std::filesystem::remove(SaveSystem::FilePath());
        auto& m = CreateManager();
        m.SaveData("Apple");
        m.SaveMarblesData();  // the file's first state: [Apple]
        m.SaveData("Rice");   // not written yet
        if (c.fileBytes) {
            std::ofstream(SaveSystem::FilePath(), std::ios::binary) << *c.fileBytes;
        } else {
            SaveSystem::SaveDataToFile(SaveData{c.inFile});
        }
        // The file's names come first, then those held only in memory. File [Apple, Milk] with
        // memory [Apple, Rice] gives Apple, Milk, Rice; a file with no usable list leaves memory
        // as it was.
        m.LoadCollcetedMarbles();
        EXPECT_EQ(Names(m.collectedMarbles), c.expected);
        // Each case builds its own manager, so the old one is destroyed and given a frame to go
        // before the next is created.
        scene().destroy(manager->gameObject());
        frames(1);
    }
}

TEST_F(StoryTest, ReloadWithoutAFileLeavesTheListAsItIs) {
    auto& m = CreateManager();
    m.LoadCollcetedMarbles();
    EXPECT_FALSE(m.collectedMarbles);
    m.SaveData("Apple");
    m.LoadCollcetedMarbles();
    EXPECT_EQ(Names(m.collectedMarbles), (std::vector<std::string>{"Apple"}));
}

}  // namespace
}  // namespace nvtest
