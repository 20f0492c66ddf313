// The launch as the game scene wires it: managers created together from one scene file,
// the splash handing over to home, home's music, darting eyes and refusal to go back, the
// terms screen and the loading overlay.

#include <cmath>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "platform/EngineFixture.h"
#include "platform/Platform.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/Label.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Button.h"
#include "shell/PanelManager.h"
#include "shell/PreLoader.h"
#include "shell/ShellComponents.h"
#include "shell/SplashScreen.h"
#include "shell/TnDScreen.h"
#include "shell/home/HomeComponents.h"
#include "shell/home/HomeScreen.h"

namespace nvtest {
namespace {

using Nomvale::SoundManager;
using Nomvale::SoundType;
using Nomvale::UI::PanelClass;
using Nomvale::UI::PanelManager;
using Nomvale::UI::Home::HomeScreen;
using Nomvale::UI::TermsAndCondition::TnDScreen;
using Nomvale::Utils::PreLoader;

// The game scene's wiring in small: the managers on one object (the back-key dispatcher
// first), and the splash, home, terms screen and loading overlay on the root canvas.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Managers",
      "components": [
        { "type": "DeviceBackManager" }, { "type": "PanelManager" }, { "type": "TickTimer" },
        { "type": "SoundManager", "vocalSource": "Managers/vocalSource", "bgSource": "Managers/bgSource",
          "sfxSource": "Managers/sfxSource" } ],
      "children": [
        { "name": "vocalSource", "components": [ { "type": "AudioSource" } ] },
        { "name": "bgSource", "components": [ { "type": "AudioSource", "loop": true } ] },
        { "name": "sfxSource", "components": [ { "type": "AudioSource" } ] } ] },
    { "name": "Canvas", "rect": true, "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "HomeScreen", "rect": true,
          "components": [
            { "type": "Canvas", "drawn": false },
            { "type": "HomeScreen", "isBackAllowed": false,
              "eyes": [ "Canvas/HomeScreen/Eye0/eyes0", "Canvas/HomeScreen/Eye1/eyes1", "Canvas/HomeScreen/Eye2/eyes2", "Canvas/HomeScreen/Eye3/eyes3", "Canvas/HomeScreen/Eye4/eyes4" ] } ],
          "children": [
            { "name": "Eye0", "rect": true, "children": [ { "name": "eyes0", "rect": true,
              "transform": { "anchoredPosition": [ -10, 6 ] } } ] },
            { "name": "Eye1", "rect": true, "children": [ { "name": "eyes1", "rect": true,
              "transform": { "anchoredPosition": [ 10, 6 ] } } ] },
            { "name": "Eye2", "rect": true, "children": [ { "name": "eyes2", "rect": true,
              "transform": { "anchoredPosition": [ -10, -6 ] } } ] },
            { "name": "Eye3", "rect": true, "children": [ { "name": "eyes3", "rect": true,
              "transform": { "anchoredPosition": [ 10, -6 ] } } ] },
            { "name": "Eye4", "rect": true, "children": [ { "name": "eyes4", "rect": true,
              "transform": { "anchoredPosition": [ 0, 12 ] } } ] } ] },
        { "name": "TnDScreen", "rect": true,
          "components": [ { "type": "Canvas", "drawn": false }, { "type": "TnDScreen", "acceptButton": "Canvas/TnDScreen/acceptButton" } ],
          "children": [ { "name": "acceptButton", "rect": true, "components": [ { "type": "Image" }, { "type": "Button" } ] } ] },
        { "name": "SplashScreen", "rect": true,
          "components": [
            { "type": "Canvas" }, { "type": "SplashScreen" },
            { "type": "SplashAnimation", "logoImage": "Canvas/SplashScreen/logoImage", "copyRightTextImg": "Canvas/SplashScreen/copyRightTextImg",
              "corvaneLogoImg": "Canvas/SplashScreen/corvaneLogoImg", "lincensedByImg": "Canvas/SplashScreen/lincensedByImg" } ],
          "children": [
            { "name": "corvaneLogoImg", "rect": true, "components": [ { "type": "Image" } ] },
            { "name": "lincensedByImg", "rect": true, "components": [ { "type": "Label", "text": "Made by us" } ] },
            { "name": "copyRightTextImg", "rect": true, "components": [ { "type": "Label", "text": "(c) us" } ] },
            { "name": "logoImage", "active": false, "rect": true,
              "components": [ { "type": "SkeletonGraphic", "skeletonData": "characters/hippo_pink.skeleton.json" } ] } ] },
        { "name": "PreLoader", "rect": true,
          "components": [ { "type": "Canvas" }, { "type": "PreLoader", "loader": "Canvas/PreLoader/loader", "loadingText": "Canvas/PreLoader/loadingText" } ],
          "children": [
            { "name": "loader", "rect": true, "components": [ { "type": "Image" } ] },
            { "name": "loadingText", "rect": true, "components": [ { "type": "Label" } ] } ] } ] } ]
})";

// Each test starts from a freshly loaded scene at the start of the game clock. Times passed to
// RunTo are absolute, so tests that react to an event store its time and add to it. A time already
// reached runs no frames.
class LaunchTest : public EngineTest {
protected:
    // The order matters: the scene names its component types as strings, so the platform, shell,
    // home and audio types must be registered before the document is loaded, and the managers
    // exist only after it.
    void SetUp() override {
        EngineTest::SetUp();
        platform::PlatformConfig config;
        config.headless = true;
        std::string error;
        ASSERT_TRUE(platform::installPlatform(*engine, config, error)) << error;
        Nomvale::UI::RegisterShellComponents();
        Nomvale::UI::RegisterHomeComponents();
        Nomvale::RegisterAudioComponents();
        platform::SceneLoader loader(scene(), engine->assets(), platform::ComponentRegistry::global());
        // The error list is read only when loading fails, since the message after the assertion is
        // evaluated only then; on success it may be empty. A fatal failure here also keeps the
        // test body from running with null pointers.
        ASSERT_TRUE(loader.loadDocument(nlohmann::json::parse(kScene), "launch-test")) << loader.errors().front();

        // The sound manager has no other set-up: loading the scene creates it and fills its static
        // instance.
        sound = SoundManager::inst.get();
        ASSERT_NE(sound, nullptr);
        // Only the menu music is supplied, which is the one sound these tests listen for; the
        // other content stays null.
        Nomvale::StorySoundData clips;
        clips.musicBg = engine->assets().clip("audio/music/menu.ogg");
        ASSERT_NE(clips.musicBg, nullptr);
        sound->UseContent(clips, nullptr, nullptr);
        music = Find("Managers/bgSource")->getComponent<platform::AudioSource>();
        overlay = Find("Canvas/PreLoader")->getComponent<PreLoader>();
    }

    // Callers use the result without a check, so a path must match the names in kScene exactly,
    // from the root object down.
    platform::GameObject* Find(const char* path) { return scene().find(path); }
    // Reads the canvas on the object itself, so it works for the screens and the overlay but not
    // for their children, such as loadingText, which are checked through their active flag.
    bool Shown(const char* path) { return Find(path)->getComponent<platform::Canvas>()->drawn(); }
    // Runs frames until the game clock reaches `seconds` after the start of the test.
    void RunTo(double seconds) {
        while (engine->time().time() < seconds - 1e-6) engine->step();
    }
    // The stack, bottom first, as class names without namespaces.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        // The stack holds classes, not panel objects, so a screen pushed twice yields its name
        // twice, as in HomeScreen, TnDScreen, HomeScreen.
        for (const PanelClass t : PanelManager::instance->panelStack) names.emplace_back(t.shortName());
        return names;
    }
    // Both conditions count: a source that plays without a clip is not music.
    bool MusicPlays() const { return music->isPlaying() && music->clip() != nullptr; }

    SoundManager* sound = nullptr;
    platform::AudioSource* music = nullptr;
    PreLoader* overlay = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(LaunchTest, TheSplashShowsItselfOffTheStackThenHandsOverToHome) {
    frames(1);
    EXPECT_TRUE(Shown("Canvas/SplashScreen"));
    EXPECT_TRUE(Stack().empty());
    // The two times, 6.4 and 6.6, bracket the hand-over to within 0.2 seconds. Until then the
    // stack is empty although the splash is visible, so the splash is shown without going through
    // the panel manager.
    RunTo(6.4);
    EXPECT_TRUE(Shown("Canvas/SplashScreen"));
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Shown("Canvas/HomeScreen"));

    RunTo(6.6);
    EXPECT_EQ(Stack(), Names{"HomeScreen"});
    EXPECT_FALSE(Shown("Canvas/SplashScreen"));
    EXPECT_TRUE(Shown("Canvas/HomeScreen"));
    EXPECT_EQ(sound->currentBgSound, SoundType::BG);
    EXPECT_TRUE(MusicPlays()) << "home asks for the menu music";
}

TEST_F(LaunchTest, TheSplashCreditsFadeInAndOutAndTheAnimatedLogoFollows) {
    const char* credits[] = {"Canvas/SplashScreen/corvaneLogoImg", "Canvas/SplashScreen/lincensedByImg",
                             "Canvas/SplashScreen/copyRightTextImg"};
    // Reads the colour through the common base class, because the credits are a mix of an image
    // and labels.
    auto alpha = [&](const char* path) { return Find(path)->getComponent<platform::Graphic>()->color().a; };
    platform::GameObject* logo = Find("Canvas/SplashScreen/logoImage");

    // Strict bounds on both sides prove a gradual fade: a credit that jumped straight to opaque or
    // stayed invisible would fail here.
    RunTo(1.0);
    for (const char* c : credits) {
        EXPECT_GT(alpha(c), 0.05f) << c;
        EXPECT_LT(alpha(c), 0.95f) << c;
    }
    EXPECT_FALSE(logo->activeSelf());
    // At 2.2 the credits are already fading out while the logo has become active, so the two
    // overlap. By 2.6 they must be exactly zero, not merely faint.
    RunTo(2.2);
    EXPECT_TRUE(logo->activeSelf()) << "the animated logo starts when the licensor's logo has faded in";
    for (const char* c : credits) EXPECT_LT(alpha(c), 1.0f) << c;
    RunTo(2.6);
    for (const char* c : credits) EXPECT_EQ(alpha(c), 0.0f) << c;
}

TEST_F(LaunchTest, TheBackKeyClosesScreensAboveHomeButNeverHome) {
    RunTo(6.6);
    ASSERT_EQ(Stack(), Names{"HomeScreen"});
    // Silences the music first; otherwise it would still be playing from the launch and the check
    // after the back press would prove nothing.
    sound->StopBgSounds();
    // Home is hidden beneath the terms screen, so the first press has something to close and
    // something to return to.
    PanelManager::ShowPanel<TnDScreen>(true);
    auto pressBack = [&] {
        engine->system<platform::Input>()->injectBack();
        frames(2);
    };
    pressBack();
    EXPECT_EQ(Stack(), Names{"HomeScreen"}) << "the dispatcher made with the panel manager hands it the key";
    EXPECT_TRUE(MusicPlays()) << "returning to home asks for the music again";

    // Home is now the only entry and kScene sets its isBackAllowed to false. The press must
    // therefore leave both the stack and the canvas alone, rather than empty the stack and leave a
    // blank screen.
    pressBack();
    EXPECT_FALSE(PanelManager::GetPanel<HomeScreen>()->isBackAllowed);
    EXPECT_EQ(Stack(), Names{"HomeScreen"});
    EXPECT_TRUE(Shown("Canvas/HomeScreen"));
}

TEST_F(LaunchTest, EyesDartToTheirCentresInGroupsOfFourAndBack) {
    // When each pupil comes closest to the centre of its eye.
    constexpr int kEyes = 5;
    // Positions are local to each eye, whose centre is the origin, so a pupil's distance from the
    // centre is the length of its position: eyes0 rests at (-10, 6), about 11.7 away.
    std::vector<platform::Transform*> pupils;
    std::vector<platform::Vec3> rest;
    for (int i = 0; i < kEyes; ++i) {
        pupils.push_back(
            &Find(("Canvas/HomeScreen/Eye" + std::to_string(i) + "/eyes" + std::to_string(i)).c_str())->transform());
        rest.push_back(pupils.back()->localPosition());
    }
    // The huge starting distance makes the first frame set a real value.
    std::vector<double> closestAt(kEyes, -1);
    std::vector<float> closest(kEyes, 1e9f);
    // Stops at 6.0, before the splash hands over, so the eyes move on the game clock while home is
    // not yet drawn.
    while (engine->time().time() < 6.0) {
        engine->step();
        for (int i = 0; i < kEyes; ++i) {
            const platform::Vec3 p = pupils[i]->localPosition();
            const float d = std::hypot(p.x, p.y);
            // The strict comparison keeps the first frame of the minimum, so a pupil that rests at
            // its centre for a while reports when it arrived, not when it left.
            if (d < closest[i]) {
                closest[i] = d;
                closestAt[i] = engine->time().time();
            }
        }
    }
    constexpr double kFrame = 1.0 / 60;
    for (int i = 0; i < kEyes; ++i) {
        EXPECT_LT(closest[i], 0.5f) << "eye " << i << " reaches its centre";
        // Eyes 0 to 3 form the first group and eye 4 starts the next, 0.3 seconds later. The
        // tolerance of 1.5 frames is 0.025 seconds, far less than that gap, so the groups cannot
        // be confused.
        EXPECT_NEAR(closestAt[i], i < 4 ? 5.2 : 5.5, 1.5 * kFrame) << "eye " << i;
        // The loop ended at 6.0, half a second after the last group's turn, by which time each
        // pupil must be back where the scene placed it.
        const platform::Vec3 p = pupils[i]->localPosition();
        EXPECT_NEAR(p.x, rest[i].x, 0.01f) << "eye " << i << " is back at rest";
        EXPECT_NEAR(p.y, rest[i].y, 0.01f) << "eye " << i << " is back at rest";
    }
}

// Each press starts its own wait of one second. The first ends at pressed + 1.0 and pushes home;
// the second, made at + 0.5, ends at + 1.5 and finds home already on top, so it adds no entry.
TEST_F(LaunchTest, TheTermsScreenHandsOverToHomeBehindTheLoadingOverlay) {
    RunTo(6.6);
    PanelManager::ShowPanel<TnDScreen>(true);
    platform::Button* accept = Find("Canvas/TnDScreen/acceptButton")->getComponent<platform::Button>();
    const double pressed = engine->time().time();
    accept->click();
    // The overlay is up as soon as the click returns, before any frame runs, which covers the
    // screen for the whole wait.
    EXPECT_TRUE(overlay->isON);
    EXPECT_TRUE(Shown("Canvas/PreLoader"));
    EXPECT_FALSE(Find("Canvas/PreLoader/loadingText")->activeSelf()) << "no message";

    RunTo(pressed + 0.5);
    accept->click();  // a second press within the second
    EXPECT_EQ(Stack(), (Names{"HomeScreen", "TnDScreen"}));
    // Checked just after the first wait ends and well before the second does: the overlay goes
    // away with the first hand-over.
    RunTo(pressed + 1.05);
    EXPECT_EQ(Stack(), (Names{"HomeScreen", "TnDScreen", "HomeScreen"}));
    EXPECT_FALSE(overlay->isON);
    EXPECT_FALSE(Shown("Canvas/PreLoader"));
    RunTo(pressed + 1.6);
    EXPECT_EQ(Stack(), (Names{"HomeScreen", "TnDScreen", "HomeScreen"})) << "home, already on top, is shown again";
    EXPECT_TRUE(Shown("Canvas/HomeScreen"));
}

TEST_F(LaunchTest, TheOverlayHidesItselfThirtySecondsAfterItsLastShow) {
    // The scene leaves the overlay's canvas drawn, so after one frame it is hidden only because
    // the component hid it.
    frames(1);
    EXPECT_FALSE(Shown("Canvas/PreLoader")) << "hidden from creation";
    overlay->Show("Loading");
    const double first = engine->time().time();
    platform::GameObject* text = Find("Canvas/PreLoader/loadingText");
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(text->getComponent<platform::Label>()->text(), "Loading");

    // The second Show arrives 20 seconds in and moves the auto-hide from first + 30 to first + 50.
    // The text of the first call stays.
    RunTo(first + 20);
    overlay->Show("Something else");
    const double second = engine->time().time();
    EXPECT_EQ(text->getComponent<platform::Label>()->text(), "Loading")
        << "shown again: only the auto-hide is re-armed";
    RunTo(first + 30.5);
    EXPECT_TRUE(overlay->isON) << "30 s after the first Show, but the second re-armed it";
    // These checks at 29.9 and 30.1 seconds bracket the new deadline from both sides.
    RunTo(second + 29.9);
    EXPECT_TRUE(Shown("Canvas/PreLoader"));
    RunTo(second + 30.1);
    EXPECT_FALSE(overlay->isON);
    EXPECT_FALSE(Shown("Canvas/PreLoader"));
}

TEST_F(LaunchTest, TheSpinnerTurnsOnlyWhileTheOverlayIsShown) {
    platform::Transform& spinner = Find("Canvas/PreLoader/loader")->transform();
    frames(1);
    overlay->Show("");
    const double shown = engine->time().time();
    // Two seconds at -50 degrees give -100, read back as a negative angle rather than wrapped to
    // 260. The tolerance of 1 degree allows for about one frame, which turns it by 0.83.
    RunTo(shown + 2);
    EXPECT_NEAR(spinner.localRotation(), -100.0f, 1.0f) << "-50 degrees per second of game time";
    overlay->Hide();
    // Compared for exact equality later, because a hidden overlay must add no rotation at all, not
    // even a little. The angle is also kept, not reset.
    const float stopped = spinner.localRotation();
    RunTo(shown + 3);
    EXPECT_EQ(spinner.localRotation(), stopped);
    overlay->Hide();  // hiding a hidden overlay changes nothing
    EXPECT_FALSE(overlay->isON);
}

}  // namespace
}  // namespace nvtest
