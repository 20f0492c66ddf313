// The way out of a story in the real game scene (content/scenes/game.json): the back key
// pressed at every moment of a story a child can reach (a page, mid-effect, the stand-in
// games, a card's opening while its title is spoken, the balanced-meal hand-over), and
// after each press the same invariant: at most one story page or game is active, nothing
// of a story plays while a panel is on top, and the top of the stack is what is drawn;
// then the same after every back press of a child's random play.

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "settings/localization/LocalizationService.h"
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
        ASSERT_NO_FATAL_FAILURE(startGame());
        seconds(7.5);  // the splash hands over to home
        ASSERT_EQ(Stack(), "HomeScreen");
    }

    void seconds(double s) { frames(static_cast<int>(std::lround(s * kFps))); }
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
        // Only the short sounds of the buttons may still ring out.
        const Nomvale::StorySoundData& fixed = Nomvale::LoadedContent::Of(*engine)->soundData;
        for (const platform::AudioClip* clip : Source("sfxSource").playingClips())
            EXPECT_TRUE(clip == fixed.buttonClick || clip == fixed.BeepStorySelection)
                << Source("sfxSource").describe();
        const platform::AudioClip* storyMusic = fixed.storyBg;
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
    // A tap where a finger would land on one of `buttons` that is drawn, uncovered and
    // interactable, chosen at random (the onward arrows more often, a home button less
    // often than the others); the
    // button tapped, or nullptr when none is on screen.
    platform::Button* TapSomething(const std::vector<platform::Button*>& buttons, std::mt19937& random) {
        std::vector<std::pair<platform::Button*, platform::Vec2>> onScreen;
        std::vector<double> weights;
        for (platform::Button* b : buttons) {
            if (!b->isActiveAndEnabled() || !b->interactable()) continue;
            const std::optional<platform::Vec2> p = platform::screenPointOf(b->gameObject());
            if (!p) continue;
            const platform::GameObject* hit = platform::Input::interfaceObjectAt(*p);
            if (!hit || (hit != &b->gameObject() && !hit->isDescendantOf(b->gameObject()))) continue;
            onScreen.emplace_back(b, *p);
            const std::string& name = b->gameObject().name();
            const bool onward = name == "nextButton" || name == "StartButton" || name == "storyTitleButton";
            weights.push_back(name == "homeButton" ? 1 : onward ? 8 : 3);
        }
        if (onScreen.empty()) return nullptr;
        const auto& [button, point] =
            onScreen[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random)];
        platform::Input::current()->injectPointerDown(point);
        frames(1);
        platform::Input::current()->injectPointerUp(point);
        frames(2);
        return button;
    }
    // A slow horizontal swipe across the middle of the screen, `by` screen pixels.
    void Swipe(float by) {
        const platform::Vec2 from{640 - by / 2, 360};
        platform::Input& input = *platform::Input::current();
        input.injectPointerDown(from);
        frames(1);
        for (int i = 1; i <= 10; ++i) {
            input.injectPointerMove(from + platform::Vec2{by * static_cast<float>(i) / 10.0f, 0});
            frames(1);
        }
        input.injectPointerUp();
        frames(2);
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
        {"page 0 while the basket sparkles",
         [&] {
             OpenStory2();
             Tap(PagePath(1, 0) + "/basket");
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
        {"the plate game, a food's name waiting to be spoken",
         [&] {
             OpenStory2();
             Manager().NextStory();
             LeaveTheGobbleSession();
             const auto& pages = Nomvale::LoadedContent::Of(*engine)->soundObject.storyWiseData[1].GameSounds;
             Nomvale::SoundManager::inst->PlayMarbleVO(pages[0].marbleAssets[0].clip, 1500);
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
        // Nothing left waits to come back: second by second, the same holds.
        for (int second = 0; second < 3; ++second) {
            seconds(1);
            ExpectTheInvariant();
        }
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

// A child's play: seeded random taps on whatever button is on screen and uncovered, waits
// and back presses; after every back press the invariant holds.
TEST_F(StoryExitTest, RandomTapsAndBackPressesNeverLeaveAStoryPlayingUnderneath) {
    // The parts of the game a child reaches from home without the grown-ups' area.
    const std::vector<std::string> areas = {"Canvas/HomeScreen/playButton", "Canvas/StorySelectionScreen",
                                            "Canvas/Stories", "Canvas/Games", "GobbleSession"};
    std::vector<platform::Button*> buttons;
    const std::function<void(platform::GameObject&)> collect = [&](platform::GameObject& o) {
        if (o.name() == "cardsForTable0") return;  // the food table's card leads out of the stories
        if (platform::Button* b = o.getComponent<platform::Button>()) buttons.push_back(b);
        for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(i));
    };
    for (const std::string& area : areas) collect(At(area));
    ASSERT_GT(buttons.size(), 30u);

    std::set<std::string> reached;  // kinds of story screen the play got to
    struct Round {
        unsigned seed;
        bool voice;
        const char* language;
    };
    for (const Round& round : {Round{1, true, "en"}, Round{2, false, "en"}, Round{3, true, "fr"}}) {
        SCOPED_TRACE("seed " + std::to_string(round.seed) + (round.voice ? ", voice on, " : ", voice off, ") +
                     round.language);
        Nomvale::SoundManager::inst->isVocalEnabled(round.voice);
        Localization::LocalizationService::Get()->ChangeLanguage(round.language);
        frames(3);
        std::mt19937 random(round.seed);
        int backs = 0;
        for (int step = 0; step < 600; ++step) {
            const int roll = std::uniform_int_distribution<int>(0, 19)(random);
            if (roll < 2) {
                Back();
                ++backs;
                ExpectTheInvariant();
                if (::testing::Test::HasFailure()) return;
            } else if (roll < 6) {
                seconds(std::uniform_real_distribution<double>(0.1, StoryScreens().empty() ? 3.0 : 8.0)(random));
            } else if (roll < 8) {
                Swipe(std::uniform_int_distribution<int>(0, 1)(random) ? 500.0f : -500.0f);
            } else if (platform::Button* button = TapSomething(buttons, random)) {
                const std::vector<std::string> screens = StoryScreens();
                EXPECT_LE(screens.size(), 1u) << "after tapping " << button->gameObject().path();
                for (const std::string& screen : screens)
                    reached.insert(screen.find("/Page") != std::string::npos ? "a page" : screen);
            }
        }
        EXPECT_GT(backs, 40);
        // Home, for the next round.
        for (int i = 0; i < 4 && !Stack().ends_with("HomeScreen"); ++i) Back();
    }
    EXPECT_EQ(reached, (std::set<std::string>{"a page", "GobbleSession", "Canvas/Games/MyPlateLearning"}));
}

TEST_F(StoryExitTest, SparklesLeftMidShowAreOffAndTheSpotWorksWhenThePageIsBack) {
    OpenStory2();
    const std::string spot = PagePath(1, 0) + "/basket";
    Tap(spot);
    EXPECT_TRUE(At(spot + "/sparkle0").activeSelf());
    Back();
    EXPECT_FALSE(At(spot + "/sparkle0").activeSelf());
    seconds(1);
    OpenStory2();
    EXPECT_FALSE(At(spot + "/sparkle0").activeSelf());
    EXPECT_TRUE(At(spot).getComponent<platform::Button>()->interactable());
    Tap(spot);
    EXPECT_TRUE(At(spot + "/sparkle0").activeSelf());
}

}  // namespace
