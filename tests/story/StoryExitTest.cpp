// The way out of a story in the real game scene (content/scenes/game.json): the back key
// pressed at every moment of a story a child can reach (a page, mid-effect, the stand-in
// games, a card's opening while its title is spoken, the balanced-meal hand-over), and
// after each press the same invariant: at most one story page or game is active, nothing
// of a story plays while a panel is on top, and the top of the stack is what is drawn.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "shell/PanelManager.h"
#include "story/SceneFileFixture.h"
#include "story/StoryManager.h"
#include "story/content/ContentSet.h"
#include "story/content/LoadedContent.h"

namespace {

using Nomvale::StoryManager::StoryManager;
using Nomvale::UI::PanelManager;

constexpr int kFps = 60;

class StoryExitTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadScene(std::string(NOMVALE_CONTENT_DIR) + "/scenes/game.json", [this] {
            std::string error;
            ASSERT_TRUE(Nomvale::InstallGame(*engine, error)) << error;
        }));
        Nomvale::StartGame(*engine);
        seconds(7.5);  // the splash hands over to home
        ASSERT_EQ(Stack(), "HomeScreen");
    }

    void seconds(double s) { frames(static_cast<int>(s * kFps + 0.5)); }
    void Tap(const std::string& path) {
        platform::Button* button = At(path).getComponent<platform::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->click()) << path << " ignored the click";
        frames(1);
    }
    void Back() {
        platform::Input::current()->injectBack();
        frames(2);
    }
    static std::string Stack() {
        std::string line;
        for (const auto& c : PanelManager::instance->panelStack) line += (line.empty() ? "" : " ") + Name(c);
        return line;
    }
    static std::string Name(Nomvale::UI::PanelClass c) { return std::string(c.shortName()); }
    StoryManager& Manager() const { return *StoryManager::instance.get(); }
    platform::AudioSource& Source(const char* name) const {
        return *At(std::string("Managers/") + name).getComponent<platform::AudioSource>();
    }
    std::string PagePath(int s, int p) const {
        return "Canvas/Stories/Story" + std::to_string(s + 1) + "/Page" + std::to_string(p);
    }
    // The active story pages and games ("Story2/Page0", "GobbleSession").
    std::vector<std::string> StoryScreens() const {
        std::vector<std::string> on;
        for (int s = 0; s < 4; ++s)
            for (int p = 0; p < 5; ++p)
                if (At(PagePath(s, p)).activeSelf()) on.push_back(PagePath(s, p));
        for (const char* game : {"GobbleSession", "Canvas/Games/MyPlateLearning"})
            if (At(game).activeSelf()) on.push_back(game);
        return on;
    }
    // The panels whose surface is drawn (story pages, which are panels too, count while
    // their object is active; they are covered by StoryScreens).
    static std::vector<std::string> Drawn() {
        std::vector<std::string> drawn;
        for (const auto& [c, panel] : PanelManager::instance->panelTable)
            if (panel && panel->IsShown() && panel->gameObject().activeInHierarchy() && Name(c) != "StoryBase")
                drawn.push_back(Name(c));
        return drawn;
    }

    void ExpectTheInvariant() {
        const std::vector<std::string> screens = StoryScreens();
        EXPECT_LE(screens.size(), 1u);
        const std::string top = Name(*PanelManager::GetTopPanel());
        if (!screens.empty()) {
            // A story screen covers the carousel, which stays on the stack, hidden.
            EXPECT_EQ(top, "StorySelectionScreen");
            EXPECT_TRUE(Drawn().empty());
            return;
        }
        EXPECT_EQ(Drawn(), std::vector<std::string>{top});
        EXPECT_FALSE(Source("vocalSource").isPlaying()) << Source("vocalSource").describe();
        EXPECT_FALSE(Source("sfxSource").isPlaying()) << Source("sfxSource").describe();
        const platform::AudioClip* storyMusic = Nomvale::LoadedContent::Of(*engine)->soundData.storyBg;
        EXPECT_NE(Source("bgSource").clip(), storyMusic) << Source("bgSource").describe();
        EXPECT_FALSE(Manager().IsInStory());
        EXPECT_FALSE(Manager().IsOpeningPending());
    }

    // From home: the carousel, then story 2's card (whose title is spoken first).
    void PressStory2Card() {
        if (Stack().ends_with("HomeScreen")) {
            Tap("Canvas/HomeScreen/playButton");
            seconds(1.2);
        }
        ASSERT_TRUE(Stack().ends_with("StorySelectionScreen"));
        Tap("Canvas/StorySelectionScreen/joinTableScrlrect/Row/cardsForTable2/storyTitleButton");
    }
    // Start, and next at once: the plate game.
    void LeaveTheGobbleSession() {
        Tap("GobbleSession/Interface/StartButton");
        Tap("GobbleSession/Interface/nextButton");
    }
    void OpenStory2() {
        PressStory2Card();
        seconds(2.5);
        ASSERT_EQ(StoryScreens(), std::vector<std::string>{PagePath(1, 0)});
    }
};

TEST_F(StoryExitTest, BackAtAnyMomentLeavesNothingOfTheStoryBehind) {
    struct Moment {
        const char* what;
        std::function<void()> reach;
        std::string stackAfter;  // the top of the stack after one back
    };
    const std::vector<Moment> moments = {
        {"page 0 while it is read aloud",
         [&] {
             OpenStory2();
             seconds(1);
         },
         "StorySelectionScreen"},
        {"page 0 while the sun sparkles",
         [&] {
             OpenStory2();
             Tap(PagePath(1, 0) + "/sunset");
         },
         "StorySelectionScreen"},
        {"the gobble session",
         [&] {
             OpenStory2();
             Manager().NextStory();
             frames(2);
         },
         "StorySelectionScreen"},
        {"the plate game",
         [&] {
             OpenStory2();
             Manager().NextStory();
             LeaveTheGobbleSession();
         },
         "StorySelectionScreen"},
        {"page 1 after the games",
         [&] {
             OpenStory2();
             Manager().NextStory();
             LeaveTheGobbleSession();
             Tap("Canvas/Games/MyPlateLearning/nextButton");
         },
         "StorySelectionScreen"},
        {"the balanced-meal hand-over",
         [&] {
             OpenStory2();
             Manager().pageNO = 4;
             At(PagePath(1, 0)).setActive(false);
             At("Canvas/Games/MyPlateLearning").setActive(true);
             Manager().OpenBalancedMealMiniGame();
             At("Canvas/Games/MyPlateLearning").setActive(false);
         },
         "StorySelectionScreen"},
        {"a card's spoken title, before its story opens",
         [&] {
             PressStory2Card();
             seconds(0.5);
             ASSERT_TRUE(Manager().IsOpeningPending());
         },
         "HomeScreen"},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        ASSERT_NO_FATAL_FAILURE(m.reach());
        Back();
        ExpectTheInvariant();
        EXPECT_TRUE(Stack().ends_with(m.stackAfter)) << Stack();
        // Nothing left waits to come back: a few seconds on, the same holds.
        seconds(3);
        ExpectTheInvariant();
        // A second press steps back as usual, to home.
        Back();
        ExpectTheInvariant();
        EXPECT_TRUE(Stack().ends_with("HomeScreen")) << Stack();
        // And the next story starts clean, on its first page alone.
        ASSERT_NO_FATAL_FAILURE(OpenStory2());
        EXPECT_TRUE(Manager().IsInStory());
        Back();
        Back();
    }
}

TEST_F(StoryExitTest, SparklesLeftMidShowAreOffAndTheSpotWorksWhenThePageIsBack) {
    OpenStory2();
    const std::string sun = PagePath(1, 0) + "/sunset";
    Tap(sun);
    EXPECT_TRUE(At(sun + "/sparkle0").activeSelf());
    Back();
    EXPECT_FALSE(At(sun + "/sparkle0").activeSelf());
    seconds(1);
    OpenStory2();
    EXPECT_FALSE(At(sun + "/sparkle0").activeSelf());
    EXPECT_TRUE(At(sun).getComponent<platform::Button>()->interactable());
    Tap(sun);
    EXPECT_TRUE(At(sun + "/sparkle0").activeSelf());
}

}  // namespace
