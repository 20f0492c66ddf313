// The story effects: the count-down's prompts and numbers in game time, its early end with
// the gobble session and its silence in French; the pulse's timing; a tap show; the
// plate's pulse once its marbles are gone; twinkling stars that leave the game's random
// draws alone.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/Random.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "story/effects/CountDownTimer.h"
#include "story/effects/PlayAnimationOnTap.h"
#include "story/effects/PulseConditionMyPlate.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryAnimation.h"
#include "story/effects/StoryEffectsContext.h"

namespace {

using Localization::Language;
using namespace Nomvale::UI::Story;

// Base of the effects tests. StoryEffectsContext's hooks are static and the count-down tests fill
// them with lambdas that hold on to the fixture, so they are reset here, before the fixture is
// destroyed and the next test runs.
class EffectsTest : public nvtest::EngineTest {
protected:
    void TearDown() override {
        StoryEffectsContext::Reset();
        EngineTest::TearDown();
    }
    // Game time in seconds. It moves on with engine->step(), so the tests' timings do not depend
    // on how fast the machine runs them.
    double Now() const { return engine->time().time(); }
    // Steps until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (Now() - from < seconds - 1e-9) engine->step();
    }
};

// Gives the count-down its clips and hooks from plain fixture members. The hooks read those
// members at each call, so a test can change `ended` or `language` half-way through a run. Each
// voice request is logged in `heard` with its time since Activate().
class CountDownTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        keep.name = "keepTaping";
        tap.name = "tapAway";
        arrow.name = "nextArrow";
        // The names run downwards, "5" for i = 0 to "1" for i = 4, so the list filled below is in
        // the order in which the numbers are called.
        for (int i = 0; i < 5; ++i) numbers[i].name = std::to_string(5 - i);
        auto& g = sounds.gobbleCommonSoundData;
        g.keepTaping = &keep;
        g.tapAway = &tap;
        g.nextArrowClip = &arrow;
        for (auto& n : numbers) g.countDownTimer.push_back(&n);
        StoryEffectsContext::storyNO = [] { return 2; };
        // Sounds exist for story 2 alone. A count-down that asked for another story would get null
        // and the expected clips would not be heard.
        StoryEffectsContext::storySounds = [this](int story) { return story == 2 ? &sounds : nullptr; };
        StoryEffectsContext::gobbleSessionEnded = [this] { return ended; };
        StoryEffectsContext::language = [this] { return language; };
        // A null clip is logged as "null" instead of being dereferenced, so a missing sound shows
        // up as a wrong entry in the list and not as a crash.
        StoryEffectsContext::playVoice = [this](const platform::AudioClip* clip) {
            heard.emplace_back(clip ? clip->name : "null", Now() - start);
        };

        timer = &scene().createObject("CountDown").addComponent<CountDownTimer>();
        // Switched off while its fields are filled in below. Activate() switches it on again, and
        // that moment is the zero of the times in these tests.
        timer->gameObject().setActive(false);
        number = &scene().createObject("countDownTime", &timer->gameObject()).addComponent<platform::Label>();
        timer->countDownTime = number;
        timer->initalScale = 0.5f;
        timer->finalScale = 1.5f;
        timer->initialTime = 20;
    }
    void Activate() {
        // Taken before the object is switched on, so that a clip requested during activation
        // itself would be timed against this run and not the one before.
        start = Now();
        timer->gameObject().setActive(true);
    }
    // (text, seconds since activation) each time a number appears.
    std::vector<std::pair<std::string, double>> RunAndWatchNumbers(double seconds) {
        // A number counts as shown while its scale is above zero. An entry is added when the label
        // turns visible, or changes its text while visible, and a "hidden" entry when it goes back
        // to zero. `visible` can only be true once something has been added, which is what makes
        // shown.back() valid below.
        std::vector<std::pair<std::string, double>> shown;
        bool visible = false;
        // Measured from the activation, not from this call: called 8 seconds into a run with 30,
        // it watches the 22 seconds that are left.
        while (Now() - start < seconds) {
            engine->step();
            const bool now = number->transform().localScale().x > 0;
            if (now && (!visible || shown.back().first != number->text()))
                shown.emplace_back(number->text(), Now() - start);
            if (!now && visible) shown.emplace_back("hidden", Now() - start);
            visible = now;
        }
        return shown;
    }

    // The sound data and the log's hooks work with pointers to these clips, so they live as long
    // as the fixture.
    platform::AudioClip keep, tap, arrow, numbers[5];
    Nomvale::StoryWiseSoundData sounds;
    bool ended = false;
    Language language = Language::English;
    std::vector<std::pair<std::string, double>> heard;
    double start = 0;
    CountDownTimer* timer = nullptr;
    platform::Label* number = nullptr;
};

// One step at 60 frames a second plus a little for rounding. An event is seen at the first step at
// or after its due time, so it may come this much late.
constexpr double kFrame = 1.0 / 60 + 1e-6;

TEST_F(CountDownTest, PromptsAtSixAndTwelveSecondsNumbersFromInitialTimeThenTheNextArrowPrompt) {
    Activate();
    EXPECT_EQ(timer->storyNO, 2);
    EXPECT_EQ(number->transform().localScale().x, 0.0f);
    const auto shown = RunAndWatchNumbers(30);

    // The first number comes at initialTime, 20, and the others follow a second apart. The "1" of
    // second 24 is gone at 25, and the arrow prompt comes 2.5 seconds after that, at 27.5.
    const std::vector<std::pair<std::string, double>> expectedHeard = {
        {"keepTaping", 6}, {"tapAway", 12}, {"5", 20}, {"4", 21}, {"3", 22}, {"2", 23}, {"1", 24}, {"nextArrow", 27.5}};
    ASSERT_EQ(heard.size(), expectedHeard.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].first, expectedHeard[i].first) << i;
        EXPECT_NEAR(heard[i].second, expectedHeard[i].second, kFrame) << heard[i].first;
    }
    const std::vector<std::pair<std::string, double>> expectedShown = {{"5", 20}, {"4", 21}, {"3", 22},
                                                                       {"2", 23}, {"1", 24}, {"hidden", 25}};
    ASSERT_EQ(shown.size(), expectedShown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, expectedShown[i].first) << i;
        EXPECT_NEAR(shown[i].second, expectedShown[i].second, kFrame) << shown[i].first;
    }
}

TEST_F(CountDownTest, TheNumberGrowsFromItsInitialToItsFinalScaleOverOneSecond) {
    Activate();
    RunUntil(start, 20);
    // The first step that shows the number may already have grown it a little, about 1/60 of the
    // way from 0.5 to 1.5, hence the wider tolerance here.
    EXPECT_NEAR(number->transform().localScale().x, 0.5f, 0.05f);
    RunUntil(start, 20.95);
    // Growth at an even pace would read 1.45 after 0.95 seconds, outside the tolerance of 0.01.
    // The number has to be nearly at its final size by then.
    EXPECT_NEAR(number->transform().localScale().x, 1.5f, 0.01f);
}

TEST_F(CountDownTest, EndsWithTheGobbleSessionAndIsSilentInFrench) {
    Activate();
    RunUntil(start, 8);
    // The session ends between the two prompts: the one at 6 seconds has been heard, the one at 12
    // must not be.
    ended = true;
    const auto shown = RunAndWatchNumbers(30);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "keepTaping");
    EXPECT_TRUE(shown.empty());

    // Restarted in French: the numbers, but no voice.
    timer->gameObject().setActive(false);
    // Cleared while the count-down is off. With `ended` still true the new run would be over as
    // well, and an old entry in `heard` would look like a French voice.
    ended = false;
    heard.clear();
    language = Language::French;
    Activate();
    // Five numbers and the closing "hidden" entry make six.
    EXPECT_EQ(RunAndWatchNumbers(30).size(), 6u);
    EXPECT_TRUE(heard.empty());
}

TEST_F(EffectsTest, PulseGrowsToItsPeakAndBackEachHalfLastingTwoOverSpeed) {
    platform::GameObject& arrow = scene().createObject("nextIcon");
    auto& pulse = arrow.addComponent<PulsingEffect>();
    // Kept off during the first step, so that the pulse begins at `from` and the times below can
    // be read as its phase.
    pulse.setEnabled(false);
    pulse.scaleFactor = 1.2f;
    pulse.speed = 4;
    engine->step();
    const double from = Now();
    pulse.setEnabled(true);
    // Largest scale in each half-second window of two full cycles.
    std::vector<std::pair<double, float>> samples;
    // The scale is read before each step, so the first sample is the untouched scale at time 0.
    // Every frame of the two seconds is kept.
    while (Now() - from < 2.0 - 1e-9) {
        samples.emplace_back(Now() - from, arrow.transform().localScale().x);
        engine->step();
    }
    for (const auto& [t, scale] : samples) {
        // A triangle wave: 1 at 0, 1.2 at 0.5, 1 at 1.0 ...
        const double phase = std::fmod(t, 1.0);
        const double expected = 1.0 + 0.2 * (phase < 0.5 ? phase / 0.5 : (1.0 - phase) / 0.5);
        // The scale moves by 0.2 in 0.5 seconds, so being one frame out changes it by about 0.007.
        // That is all the tolerance allows for.
        EXPECT_NEAR(scale, expected, 0.2 * kFrame / 0.5 + 1e-4) << "at " << t;
    }
    // Switching the pulse off leaves the scale where it was: it neither goes on nor jumps back to
    // 1.
    pulse.setEnabled(false);
    const float kept = arrow.transform().localScale().x;
    engine->step();
    EXPECT_EQ(arrow.transform().localScale().x, kept);
}

TEST_F(EffectsTest, ATapShowKeepsTheButtonOffWhileItsObjectsAreShown) {
    platform::GameObject& host = scene().createObject("Show");
    auto& button = host.addComponent<platform::Button>();
    auto& show = host.addComponent<PlayAnimationOnTap>();
    platform::GameObject& a = scene().createObject("a");
    platform::GameObject& b = scene().createObject("b");
    a.setActive(false);
    b.setActive(false);
    show.btn = &button;
    show.AnimationList = {&a, &b};
    show.timeForPlay = 3;
    engine->step();
    const double from = Now();
    // Called directly, without a click, so the test covers the show itself and not the button's
    // wiring.
    show.PlayAnimation();
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(a.activeSelf() && b.activeSelf());
    // Checked two frames before and two after the 3 seconds, so an end that falls one frame early
    // or late does not matter.
    RunUntil(from, 3 - 2 * kFrame);
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(a.activeSelf());
    RunUntil(from, 3 + 2 * kFrame);
    EXPECT_TRUE(button.interactable());
    EXPECT_FALSE(a.activeSelf() || b.activeSelf());
}

TEST_F(EffectsTest, ThePlatePulsesOnceItsMarblesAreGone) {
    struct Case {
        const char* name;
        bool withMarble;
    };
    for (const Case c : {Case{"no marbles from the start", false}, Case{"last marble leaves", true}}) {
        SCOPED_TRACE(c.name);
        platform::GameObject& marbles = scene().createObject("MarbleParent");
        platform::GameObject* marble = c.withMarble ? &scene().createObject("marble", &marbles) : nullptr;
        platform::GameObject& arrow = scene().createObject("arrow");
        // Off while the components are added and MarbleParent is set, so that the watch starts
        // with its field already filled.
        arrow.setActive(false);
        auto& pulse = arrow.addComponent<PulsingEffect>();
        auto& watch = arrow.addComponent<PulseConditionMyPlate>();
        watch.MarbleParent = &marbles;
        arrow.setActive(true);
        engine->step();
        EXPECT_EQ(pulse.enabled(), !c.withMarble);
        if (marble) {
            // Taking the marble out of its parent is enough to count as gone; the object itself
            // still exists. Two steps leave room for the change to be noticed a frame late.
            marble->setParent(nullptr);
            engine->step();
            engine->step();
            EXPECT_TRUE(pulse.enabled());
        }
        arrow.setActive(false);
        // The pulse's own switch is off, not just its object, so an arrow shown again does not
        // pulse before its plate has been looked at.
        EXPECT_FALSE(pulse.enabled());
    }
}

}  // namespace

// Stars twinkling in a story's sky draw from the decorations' random source: the marbles
// and voice-overs the games pick next are the same whether or not a sky twinkled.
TEST_F(EffectsTest, TwinklingStarsLeaveTheGamesRandomDrawsAlone) {
    platform::GameObject& sky = scene().createObject("sky");
    auto& twinkling = sky.addComponent<StoryAnimation>();
    std::vector<platform::Image*> stars;
    for (int i = 0; i < 4; ++i) {
        auto& star = scene().createObject("star" + std::to_string(i)).addComponent<platform::Image>();
        // The stars start fully transparent, so any alpha above zero proves that a twinkle has
        // taken place.
        star.setColor({1, 1, 1, 0});
        twinkling.starImages.emplace_back(&star);
        stars.push_back(&star);
    }
    // A copy of the generator's state before the sky has twinkled.
    const platform::Random before = engine->random();
    RunUntil(Now(), 3);  // six twinkles
    const bool twinkled =
        std::any_of(stars.begin(), stars.end(), [](const platform::Image* s) { return s->color().a > 0; });
    // Without this check the comparison below would also pass for a sky that did nothing.
    EXPECT_TRUE(twinkled);
    platform::Random expected = before;
    // Both generators draw their next number. A single draw by the stars would have moved the
    // engine's one on, and with a range of 2^30 an equal result by chance is very unlikely.
    EXPECT_EQ(engine->random().range(0, 1 << 30), expected.range(0, 1 << 30));
}
