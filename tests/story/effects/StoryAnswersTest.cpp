// The answers of a story to a child's taps and its ending, in the real game scene
// (content/scenes/game.json): a hippo tapped during the narration reacts without touching
// it, a frozen hippo reacts and freezes again, a reaction cut short by leaving leaves
// nothing behind; the closing page celebrates once its text is done (voice on or off),
// answers taps meanwhile, replays the story from its first page, and home and back leave
// it cleanly. The celebration is also compared with its golden picture,
// tests/data/render/celebration.png (NOMVALE_UPDATE_GOLDEN=1 rewrites it after a
// deliberate change; look at it before committing).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "settings/localization/LocalizationService.h"
#include "story/HighlightTextOnTime.h"
#include "story/SceneFileFixture.h"
#include "story/StoryManager.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/content/LoadedContent.h"
#include "story/effects/HippoTapReaction.h"
#include "story/effects/StoryCelebration.h"

namespace {

using Nomvale::StoryManager::StoryManager;
using Nomvale::UI::Story::HighlightTextOnTime;
using Nomvale::UI::Story::HippoTapReaction;
using Nomvale::UI::Story::StoryCelebration;

constexpr int kFps = 60;
// The page's own animation plays on track 0 and a reaction on this one, so a test can check both
// at the same time. An empty name means that the track plays nothing.
constexpr int kReactionTrack = 2;

// Starts the real game and brings it past the home screen before each test. In the helpers below
// `s` and `p` count from 0, and page 4 is the closing page.
class StoryAnswersTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        // A failed ASSERT inside a helper leaves only that helper. The macro ends the set-up too,
        // instead of going on without a game.
        ASSERT_NO_FATAL_FAILURE(startGame());
        seconds(7.5);  // the splash hands over to home
        Tap("Canvas/HomeScreen/playButton");
        seconds(1.2);
    }

    // Rounded, not cut off, so that a product a hair below a whole number does not lose a frame:
    // 1.2 seconds are 72 frames.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * kFps))); }
    void Tap(const std::string& path) {
        // Presses the button component itself, without a pointer, and fails if the button does not
        // accept the click. Touch() below goes through the input instead.
        platform::Button* button = At(path).getComponent<platform::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->click()) << path << " ignored the click";
        frames(1);
    }
    // A finger on the object: down, then up on the next frame.
    void Touch(const platform::GameObject& o) {
        // The point comes from where the object is drawn, so the tap has to find its way to the
        // object as a finger's would. Down and up are given a frame each, so a touch takes two
        // frames.
        const std::optional<platform::Vec2> p = platform::screenPointOf(o);
        ASSERT_TRUE(p) << o.path() << " is not on screen";
        platform::Input::current()->injectPointerDown(*p);
        frames(1);
        platform::Input::current()->injectPointerUp(*p);
        frames(1);
    }
    StoryManager& Manager() const { return *StoryManager::instance.get(); }
    platform::AudioSource& Source(const char* name) const {
        return *At(std::string("Managers/") + name).getComponent<platform::AudioSource>();
    }
    const Nomvale::StorySoundData& Sounds() const { return Nomvale::LoadedContent::Of(*engine)->soundData; }
    bool Plays(const char* source, const platform::AudioClip* clip) const {
        // Compares the clips themselves, not their names.
        for (const platform::AudioClip* c : Source(source).playingClips())
            if (c == clip) return true;
        return false;
    }
    std::string PagePath(int s, int p) const {
        // Stories are numbered from 1 in the scene but pages from 0: PagePath(0, 4) is
        // "Canvas/Stories/Story1/Page4".
        return "Canvas/Stories/Story" + std::to_string(s + 1) + "/Page" + std::to_string(p);
    }
    platform::GameObject& Page(int s, int p) const { return At(PagePath(s, p)); }
    HighlightTextOnTime& Text(int s, int p) const { return *Page(s, p).getComponent<HighlightTextOnTime>(); }
    // The page's hippos, as its read-along text lists them.
    std::vector<platform::SkeletonGraphic*> Hippos(int s, int p) const {
        // Keeps the order of the text's list, so front() and back() name the same hippo each time.
        std::vector<platform::SkeletonGraphic*> hippos;
        for (const auto& h : Text(s, p).speakingHippos) hippos.push_back(h.get());
        return hippos;
    }
    StoryCelebration& Celebration(int s) const {
        return *At(PagePath(s, 4) + "/celebration").getComponent<StoryCelebration>();
    }

    // Story s opened from its card's story manager call, then page p as the games hand over.
    void Open(int s, int p) {
        // OpenStory leaves the first page showing. For any other page that one is switched off by
        // hand, and pageNO is set before OpenStoryPage, which opens the page it names.
        Manager().OpenStory(s);
        frames(2);
        if (p == 0) return;
        Page(s, 0).setActive(false);
        Manager().pageNO = p;
        Manager().OpenStoryPage();
        frames(2);
    }
    // Until the closing page's celebration shows (at most `limit` seconds).
    void UntilCelebrating(int s, double limit = 30) {
        // Stops at the first frame of the celebration, so waits that follow are measured from its
        // start. The ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        for (int f = 0; f < limit * kFps && !Celebration(s).celebrating(); ++f) frames(1);
        ASSERT_TRUE(Celebration(s).celebrating());
    }
    // Nothing of the story left: no page, no story sound, no celebration sound.
    void ExpectLeftCleanly(int s) {
        for (int p = 0; p < 5; ++p) EXPECT_FALSE(Page(s, p).activeSelf()) << p;
        EXPECT_FALSE(Source("vocalSource").isPlaying()) << Source("vocalSource").describe();
        // Only the story's clips are looked for here, since the effects source may still be
        // playing something else, whereas the voice source has to be silent.
        for (const platform::AudioClip* clip : {Sounds().celebration, Sounds().giggle, Sounds().chime})
            EXPECT_FALSE(Plays("sfxSource", clip)) << Source("sfxSource").describe();
        EXPECT_FALSE(Manager().IsInStory());
    }
};

TEST_F(StoryAnswersTest, ATappedHippoReactsOverItsPoseAndTheNarrationGoesOnUntouched) {
    Open(0, 1);
    seconds(1.5);
    // Makes sure that there is a narration to disturb, and that front() below has something to
    // return.
    ASSERT_FALSE(Source("vocalSource").playingClips().empty()) << Source("vocalSource").describe();
    const platform::AudioClip* narration = Source("vocalSource").playingClips().front();
    const HighlightTextOnTime& text = Text(0, 1);
    for (platform::SkeletonGraphic* hippo : Hippos(0, 1)) {
        SCOPED_TRACE(hippo->gameObject().name());
        // Copied before the tap, to be compared once the reaction has come and gone.
        const std::string pose(hippo->animationName(0));
        const double heardBefore = Source("vocalSource").playbackSeconds(narration);
        const int wordBefore = text.highlightedWord();
        Touch(hippo->gameObject());
        EXPECT_TRUE(hippo->gameObject().getComponent<HippoTapReaction>()->reacting());
        EXPECT_FALSE(hippo->animationName(kReactionTrack).empty());
        EXPECT_TRUE(Plays("sfxSource", Sounds().giggle));
        // The narration plays on from where it was; the words move on as before.
        EXPECT_GT(Source("vocalSource").playbackSeconds(narration), heardBefore);
        // The voice is not turned down under the giggle either.
        EXPECT_FLOAT_EQ(Source("vocalSource").volume(), 1);
        EXPECT_GE(text.highlightedWord(), wordBefore);
        seconds(1.2);  // the longest reaction is over
        EXPECT_EQ(hippo->animationName(kReactionTrack), "");
        EXPECT_EQ(hippo->animationName(0), pose) << "the page's own animation goes on";
    }
    // Taps in a row play the reactions in turn, one giggle at a time.
    platform::SkeletonGraphic* first = Hippos(0, 1).front();
    // No wait between these taps: a touch takes two frames, so the next one lands while the
    // reaction before it is still running.
    std::vector<std::string> played;
    for (int i = 0; i < 3; ++i) {
        Touch(first->gameObject());
        played.emplace_back(first->animationName(kReactionTrack));
        const std::vector<const platform::AudioClip*> effects = Source("sfxSource").playingClips();
        // A giggle started on top of the last one would be counted as two.
        EXPECT_EQ(std::count(effects.begin(), effects.end(), Sounds().giggle), 1);
    }
    EXPECT_EQ(played.size(), 3u);
    // Just the first two are compared. The third may be the first again, depending on how many
    // reactions there are.
    EXPECT_NE(played[0], played[1]);
}

TEST_F(StoryAnswersTest, AHippoFrozenAtTheEndOfTheTextReactsAndIsFrozenAgainOnItsFirstPose) {
    Open(0, 1);
    seconds(20);  // the text is read; the hippos stand still
    // The hippo has to be one whose page animation moves the mouth, because the jaw is what tells
    // the first pose from a later one at the end of this test.
    platform::SkeletonGraphic* hippo = nullptr;
    for (platform::SkeletonGraphic* h : Hippos(0, 1))
        if (h->animationName(0) == "Talking") hippo = h;
    ASSERT_NE(hippo, nullptr) << "a hippo who talks on the page";
    // A time scale of 0 is what holds the hippo still, while its animation stays on the track.
    ASSERT_EQ(hippo->timeScale(), 0);
    const std::string pose(hippo->animationName(0));
    const int jaw = hippo->skeletonData()->findBone("jaw");
    // The jaw's angle in the skeleton's setup pose stands for the shut mouth.
    const float shut = hippo->skeleton()->setupValue(jaw, platform::BoneProperty::Angle);
    Touch(hippo->gameObject());
    // The tap sets the hippo's time running, without which the reaction could not move on.
    EXPECT_EQ(hippo->timeScale(), 1);
    seconds(0.3);
    // Read part-way through the reaction. The root bone carries the whole hippo, so its height
    // shows that the reaction is really drawn and not just named on the track.
    const float hop = hippo->skeleton()->value(hippo->skeletonData()->findBone("root"), platform::BoneProperty::Y);
    EXPECT_GT(hop, 5) << "the wiggle's hop shows";
    seconds(1.0);
    EXPECT_EQ(hippo->timeScale(), 0);
    EXPECT_EQ(hippo->animationName(0), pose);
    // Time scale and animation name would be the same for a hippo frozen in mid-word with its
    // mouth open, so the jaw is checked as well, after half a second in which nothing may move.
    seconds(0.5);
    EXPECT_FLOAT_EQ(hippo->skeleton()->value(jaw, platform::BoneProperty::Angle), shut)
        << "back on the first pose (the mouth shut), as the text left it";
}

TEST_F(StoryAnswersTest, LeavingMidReactionEndsItAndItsGiggle) {
    Open(1, 0);
    seconds(1);
    platform::SkeletonGraphic* hippo = Hippos(1, 0).front();
    Touch(hippo->gameObject());
    ASSERT_TRUE(Plays("sfxSource", Sounds().giggle));
    // Only the two frames of the touch have passed, so the reaction and its giggle are both under
    // way when the page is left.
    Tap(PagePath(1, 0) + "/homeButton");
    ExpectLeftCleanly(1);
    // Checked on the hidden page: the reaction has to be ended by the leaving itself, not merely
    // put out of sight with the hippo.
    EXPECT_EQ(hippo->animationName(kReactionTrack), "");
    EXPECT_FALSE(hippo->gameObject().getComponent<HippoTapReaction>()->reacting());
}

TEST_F(StoryAnswersTest, TheClosingPageCelebratesOnceItsTextIsReadAndAnswersTapsMeanwhile) {
    Open(2, 4);
    StoryCelebration& party = Celebration(2);
    // Two seconds in, the text is still being read, so nothing of the party may show yet.
    seconds(2);
    EXPECT_FALSE(party.celebrating());
    EXPECT_FALSE(party.banner->activeSelf());
    EXPECT_FALSE(party.replayButton->gameObject().activeSelf());
    ASSERT_NO_FATAL_FAILURE(UntilCelebrating(2));
    EXPECT_TRUE(Text(2, 4).textFinished());
    EXPECT_TRUE(party.banner->activeSelf());
    EXPECT_TRUE(party.replayButton->gameObject().activeSelf());
    EXPECT_TRUE(Plays("sfxSource", Sounds().celebration));
    // The text may be done shortly before its clip is, so two states are right: the thank-you
    // narration still playing, or a silent voice source. Another clip in its place would fail.
    EXPECT_TRUE(Plays("vocalSource", Nomvale::LoadedContent::Of(*engine)->soundObject.storyWiseData[2].thankYouPage) ||
                !Source("vocalSource").isPlaying())
        << "the narration was not cut short";
    // The hippos stood still at the end of the text. The cheer replaces the page's animation on
    // track 0 and needs the time scale back at 1 to be seen.
    for (platform::SkeletonGraphic* hippo : Hippos(2, 4)) {
        EXPECT_EQ(hippo->animationName(0), "Cheer") << hippo->gameObject().name();
        EXPECT_EQ(hippo->timeScale(), 1);
    }
    seconds(1);
    // The home and replay buttons pulse.
    const platform::Transform& home = At(PagePath(2, 4) + "/homeButton").transform();
    // Start values outside the scales a button takes, so that the first frame replaces both.
    float smallest = 10, largest = 0;
    // Taking the extremes over a whole second spares the test from knowing where in its pulse the
    // button is.
    for (int f = 0; f < kFps; ++f) {
        frames(1);
        smallest = std::min(smallest, home.localScale().x);
        largest = std::max(largest, home.localScale().x);
    }
    EXPECT_GT(largest - smallest, 0.1f);

    // A tap during the celebration: the hippo reacts over its cheer and cheers on after.
    platform::SkeletonGraphic* hippo = Hippos(2, 4).back();
    Touch(hippo->gameObject());
    EXPECT_FALSE(hippo->animationName(kReactionTrack).empty());
    EXPECT_EQ(hippo->animationName(0), "Cheer");
    seconds(1.2);
    EXPECT_EQ(hippo->animationName(kReactionTrack), "");
    EXPECT_EQ(hippo->animationName(0), "Cheer");
    EXPECT_EQ(hippo->timeScale(), 1);
    EXPECT_TRUE(party.celebrating());
}

TEST_F(StoryAnswersTest, ReplayOpensTheStoryAtItsFirstPageAndTheClosingPageStartsAfresh) {
    Open(0, 4);
    // Noted before the celebration puts "Cheer" in their place, to be compared after the replay.
    std::vector<std::string> poses;
    for (platform::SkeletonGraphic* hippo : Hippos(0, 4)) poses.emplace_back(hippo->animationName(0));
    ASSERT_NO_FATAL_FAILURE(UntilCelebrating(0));
    // The home button is somewhere between its sizes now, so a scale of exactly 1 after the replay
    // shows that it was put back and not just left where it stood.
    seconds(0.7);  // mid-pulse
    Tap(PagePath(0, 4) + "/celebration/replayButton");
    EXPECT_TRUE(Page(0, 0).activeSelf());
    EXPECT_FALSE(Page(0, 4).activeSelf());
    EXPECT_EQ(Manager().storyNO, 0);
    EXPECT_EQ(Manager().pageNO, 0);
    // The first page's own narration has started, so the page is opened in full and not just
    // shown.
    EXPECT_TRUE(Plays("vocalSource",
                      Nomvale::LoadedContent::Of(*engine)->soundObject.storyWiseData[0].GameSounds[0].storyVocal));
    EXPECT_FALSE(Plays("sfxSource", Sounds().celebration));
    EXPECT_EQ(At(PagePath(0, 4) + "/homeButton").transform().localScale().x, 1);
    std::vector<std::string> after;
    for (platform::SkeletonGraphic* hippo : Hippos(0, 4)) after.emplace_back(hippo->animationName(0));
    EXPECT_EQ(after, poses) << "the closing page's hippos are given back their own animations";

    // Shown again, the closing page waits for its text before celebrating.
    Page(0, 0).setActive(false);
    Manager().pageNO = 4;
    Manager().OpenStoryPage();
    seconds(1);
    EXPECT_FALSE(Celebration(0).celebrating());
    EXPECT_FALSE(Celebration(0).banner->activeSelf());
}

TEST_F(StoryAnswersTest, WithTheVoiceOffTheLastChunkBringsTheCelebration) {
    // Despite its name this call sets the switch: false turns the voice off. It comes before
    // Open(), so the page starts without a voice.
    Nomvale::SoundManager::inst->isVocalEnabled(false);
    Open(3, 4);
    HighlightTextOnTime& text = Text(3, 4);
    const std::size_t chunks = text.sentancesCount.size();
    // Counts from 1 because the first chunk is already showing: three chunks take two taps on the
    // next button. None of the chunks before the last may bring the celebration.
    for (std::size_t c = 1; c < chunks; ++c) {
        seconds(1);
        EXPECT_FALSE(Celebration(3).celebrating()) << "chunk " << c;
        Tap(PagePath(3, 4) + "/nextButton");
    }
    // Two seconds instead of the usual thirty: with no voice to wait for, the celebration has to
    // follow the last chunk closely.
    ASSERT_NO_FATAL_FAILURE(UntilCelebrating(3, 2));
    EXPECT_TRUE(Celebration(3).banner->activeSelf());
}

TEST_F(StoryAnswersTest, HomeOrBackDuringTheCelebrationLeaveNothingOfTheStory) {
    // Both ways out run in the same game, so the second round also shows that a story once left
    // can be opened and celebrated again.
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back" : "home");
        Open(1, 4);
        ASSERT_NO_FATAL_FAILURE(UntilCelebrating(1));
        Touch(Hippos(1, 4).front()->gameObject());  // mid-reaction too
        if (back) {
            platform::Input::current()->injectBack();
            frames(2);
        } else {
            Tap(PagePath(1, 4) + "/homeButton");
        }
        ExpectLeftCleanly(1);
        EXPECT_TRUE(At("Canvas/StorySelectionScreen").getComponent<Nomvale::UI::StorySelectionScreen>()->IsShown());
        EXPECT_FALSE(At(PagePath(1, 4) + "/celebration/banner").activeSelf());
        // Looked at again three seconds later, so that a delayed step of the reaction or the
        // celebration still waiting at the time of leaving would be caught.
        seconds(3);
        ExpectLeftCleanly(1);
    }
}

TEST_F(StoryAnswersTest, TheCelebrationMatchesItsGoldenPicture) {
    Open(0, 4);
    ASSERT_NO_FATAL_FAILURE(UntilCelebrating(0));
    seconds(0.8);  // the banner up, the first stars out
    auto* graphics = engine->system<platform::GraphicsSystem>();
    ASSERT_NE(graphics, nullptr);
    const platform::PixelImage drawn = graphics->capture();
    const std::filesystem::path golden = std::filesystem::path(NOMVALE_TEST_DATA_DIR) / "render" / "celebration.png";
    std::string error;
    // After a rewrite the test goes on and compares the drawing with the file just written, which
    // also checks that the picture survives being saved and loaded.
    if (const char* update = std::getenv("NOMVALE_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(drawn.savePng(golden, error)) << error;
    }
    platform::PixelImage expected;
    ASSERT_TRUE(platform::PixelImage::loadPng(golden, expected, error)) << error;
    // Saved before the comparison, so that a failing run leaves a picture to set beside the golden
    // one.
    const std::filesystem::path out = std::filesystem::path(NOMVALE_BINARY_DIR) / "render-celebration-drawn.png";
    ASSERT_TRUE(drawn.savePng(out, error)) << error;
    // Less than one per cent of the picture may differ, so small differences in drawing do not
    // fail the test.
    EXPECT_LT(drawn.differingShare(expected, 24), 0.01) << "see " << out;
}

}  // namespace
