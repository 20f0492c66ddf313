// The monkey's invariants of the game, in the real game scene: they hold in play, and each
// one broken on purpose is reported.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameMonkey.h"
#include "app/GameSetup.h"
#include "games/GobbleSession.h"
#include "games/MyPlateLearning.h"
#include "platform/ui/Button.h"
#include "shell/PanelManager.h"
#include "story/SceneFileFixture.h"
#include "story/StoryManager.h"

namespace {

using Nomvale::Games::GobbleSession;
using Nomvale::Games::MyPlateLearning;
using Nomvale::StoryManager::StoryManager;

// Starts the real game scene, builds a GameMonkey on its engine and breaks one invariant at a time
// to see that the monkey's check names it. ReportOf breaks, checks and undoes in that order, so
// each step begins from a state that holds. The long test walks from home into a story's gobble
// session and on to the plate game, and its steps must keep that order because each stage uses
// objects the earlier ones opened. The second test needs only the monkey itself and asks which
// error lines it tolerates.
class GameMonkeyTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        // A fatal failure inside startGame() ends only that helper; this wrapper also ends SetUp,
        // before the engine is dereferenced.
        ASSERT_NO_FATAL_FAILURE(startGame());
        game = std::make_unique<Nomvale::GameMonkey>(*engine);
        frames(450);  // the splash hands over to home
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(At(path).getComponent<platform::Button>()->click()) << path;
        frames(1);
    }
    // The check's report, or "" when every invariant holds.
    std::string Check() { return game->check().value_or(""); }
    // The report of `broken`, with what it changed undone after.
    template <class Break, class Undo>
    std::string ReportOf(Break broken, Undo undo) {
        broken();
        // The report is kept as a string, so it still describes the broken state after the undo.
        const std::string report = Check();
        undo();
        return report;
    }
    StoryManager& Manager() const { return *StoryManager::instance.get(); }

    std::unique_ptr<Nomvale::GameMonkey> game;
};

TEST_F(GameMonkeyTest, EachBrokenInvariantIsReportedAndNoneInPlay) {
    EXPECT_EQ(Check(), "");
    EXPECT_NE(ReportOf([this] { engine->time().setTimeScale(0); }, [this] { engine->time().setTimeScale(1); })
                  .find("the game-time scale is 0 with no food info screen over the gobble session"),
              std::string::npos);
    platform::GameObject& page = At("Canvas/Stories/Story1/Page0");
    EXPECT_EQ(ReportOf([&] { page.setActive(true); }, [&] { page.setActive(false); }),
              "Canvas/Stories/Story1/Page0 is active under the screen HomeScreen");
    auto& stack = Nomvale::UI::PanelManager::instance->panelStack;
    // A copy, while `stack` refers to the live one: clearing it would otherwise lose the entries
    // the undo puts back.
    const auto history = stack;
    EXPECT_EQ(ReportOf([&] { stack.clear(); }, [&] { stack = history; }).rfind("the panel stack is empty", 0), 0u);

    // In a story: the gobble session's counters.
    Tap("Canvas/HomeScreen/playButton");
    frames(60);
    Manager().OpenStory(0);
    Manager().NextStory();
    Tap("GobbleSession/Interface/StartButton");
    frames(300);
    ASSERT_EQ(Check(), "");
    GobbleSession& gobble = *GobbleSession::inst.get();
    const int expired = GobbleSession::destroyCnt;
    // The value is worked out from the meals already eaten: with 5 eaten, expired becomes 12 and
    // the two add up to 17, one over the limit of 16.
    EXPECT_NE(ReportOf([] { GobbleSession::destroyCnt = 17 - GobbleSession::eatenCnt; },
                       [expired] { GobbleSession::destroyCnt = expired; })
                  .find("expired is more than 16"),
              std::string::npos);
    EXPECT_NE(ReportOf([&] { ++gobble.tallyCount[2]; }, [&] { --gobble.tallyCount[2]; }).find("the tallies sum to"),
              std::string::npos);
    // Switching the plate game on beside what is already open makes two active at once.
    platform::GameObject& plate = At("Canvas/Games/MyPlateLearning");
    EXPECT_EQ(ReportOf([&] { plate.setActive(true); }, [&] { plate.setActive(false); })
                  .rfind("more than one story page or mini-game is active", 0),
              0u);

    // The plate game: every marble object in exactly one of its two lists.
    Manager().OpenMyPlateLearning();
    frames(30);
    ASSERT_EQ(Check(), "");
    MyPlateLearning& game2 = *MyPlateLearning::inst.get();
    // front() below needs at least one moved marble.
    ASSERT_FALSE(game2.marblesMoved.empty());
    // The same marble is then in both lists, once in each; pop_back takes away just that added
    // entry.
    EXPECT_NE(ReportOf([&] { game2.marbles.push_back(game2.marblesMoved.front()); }, [&] { game2.marbles.pop_back(); })
                  .find("is 1 times in the tray and 1 times in marblesMoved"),
              std::string::npos);
}

TEST_F(GameMonkeyTest, OnlyTheErrorLinesTheGameWritesByDesignAreAllowed) {
    struct Case {
        const char* line;
        bool allowed;
    };
    // The reason after "failed:" decides, not the start of the line: a failed routine is allowed
    // for an assigned priority but not for bad_alloc.
    for (const Case c :
         {Case{"0 has already been assigned to Managers (PanelManager)", true},
          Case{"Routine of x failed: Priority already assigned", true}, Case{"5 is not assigned any listener", true},
          Case{"Delayed call \"x\" failed: The game doesn't support this locale: de", true},
          Case{"Routine of x failed: bad_alloc", false},
          Case{"Collection not saved, the previous file is kept: disk full", false}})
        EXPECT_EQ(game->errorAllowed(c.line), c.allowed) << c.line;
}

}  // namespace
