// Frame state of keys and the pointer, the device events that feed it, and injection.

#include <functional>
#include <sstream>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFixture.h"

namespace {

using namespace platform;

// Fixture that builds SDL events and hands them straight to handleDeviceEvent, with no SDL queue
// in between. Key and pointer changes are checked after the next frame, so the tests send first,
// run a frame and then look at Input.
class InputTest : public nvtest::UiTest {
protected:
    // The engine goes along because a quit event acts on it and not on the input state.
    void device(const SDL_Event& e) { input().handleDeviceEvent(e, *engine); }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    // SDL_Event is a union, so only the member that belongs to the type may be filled: motion for
    // movement, button for presses and releases. SDL puts SDL_TOUCH_MOUSEID in `which` for mouse
    // events it makes from touches.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives touch positions as fractions of the window, not as points, with y still running
    // down.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

// Each way the back key arrives, frame by frame: what is done before the frame, and
// whether the frame reports the back key.
TEST_F(InputTest, BackKeyIsReportedOnTheFrameItGoesDownOnly) {
    struct Step {
        std::function<void()> before;
        bool back;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const auto none = [] {};
    // Back follows the key going down, not the key being held. An escape injected as down stays
    // held until it is injected as up, while injectBack() needs no release call: after one idle
    // frame it can report again.
    const std::vector<Case> cases = {
        {"injected back", {{[this] { input().injectBack(); }, true}, {none, false}}},
        {"escape held over frames",
         {{[this] { input().injectKey("escape", true); }, true},
          {none, false},
          {none, false},
          {[this] { input().injectKey("escape", false); }, false}}},
        {"device key with auto-repeat",
         {{[this] { device(key(SDL_KEYDOWN, SDLK_ESCAPE)); }, true},
          {[this] { device(key(SDL_KEYDOWN, SDLK_ESCAPE, 1)); }, false},
          {[this] { device(key(SDL_KEYDOWN, SDLK_ESCAPE, 1)); }, false},
          {[this] { device(key(SDL_KEYUP, SDLK_ESCAPE)); }, false}}},
        {"Android back key",
         {{[this] { device(key(SDL_KEYDOWN, SDLK_AC_BACK)); }, true},
          {[this] { device(key(SDL_KEYUP, SDLK_AC_BACK)); }, false}}},
        {"pressed again after release",
         {{[this] { input().injectBack(); }, true}, {none, false}, {[this] { input().injectBack(); }, true}}},
        {"other keys are not back", {{[this] { input().injectKey("space", true); }, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].before();
            frames(1);
            EXPECT_EQ(Input::backPressed(), c.steps[i].back) << "frame " << i;
        }
        // The cases share one input object and some may end with a key still down. Releasing both
        // keys and running a frame keeps one case from leaking into the next.
        input().injectKey("escape", false);
        input().injectKey("space", false);
        frames(1);
    }
}

TEST_F(InputTest, HeldKeysByName) {
    // Key names match whatever their case: the key pressed as "Space" is read back as "space" and
    // "SPACE".
    EXPECT_TRUE(input().injectKey("Space", true));
    frames(1);
    EXPECT_TRUE(Input::getKeyDown("space"));
    EXPECT_TRUE(Input::getKey("SPACE"));
    // The down edge lasts a single frame, while the held state stays until the release.
    frames(2);
    EXPECT_FALSE(Input::getKeyDown("space"));
    EXPECT_TRUE(Input::getKey("space"));
    EXPECT_FALSE(Input::getKey("a"));
    input().injectKey("space", false);
    frames(1);
    EXPECT_TRUE(Input::getKeyUp("space"));
    EXPECT_FALSE(Input::getKey("space"));

    // An unknown name is refused through the return value, so a misspelt key in a script can be
    // noticed.
    EXPECT_FALSE(input().injectKey("no such key", true));
}

TEST_F(InputTest, KeyNamesAreCanonical) {
    // Several names may lead to one key: "esc" and "AC Back" both become "escape", so the Android
    // back key and escape share a name. Unknown and empty names give an empty string.
    const std::pair<const char*, const char*> names[] = {
        {"space", "space"},
        {"Space", "space"},
        {"A", "a"},
        {"left shift", "left shift"},
        {"Escape", "escape"},
        {"esc", "escape"},
        {"AC Back", "escape"},
        {"enter", "return"},
        {"Return", "return"},
        {"F5", "f5"},
        {"no such key", ""},
        {"", ""},
    };
    for (const auto& [given, canonical] : names) EXPECT_EQ(Input::keyName(given), canonical) << given;
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameAreBothSeen) {
    GameObject& ui = canvas("Screen");
    int clicks = 0;
    image("Button", ui, {0, 0}, {100, 100}).addComponent<Button>().onClick().Add(&clicks, [&] { ++clicks; });
    const Vec2 centre = Screen::size() * 0.5f;

    // Both changes arrive before a frame runs, so comparing the held state from frame to frame
    // would miss them. The press and release edges are kept apart from it, which is how the button
    // still gets its click while pointerHeld() is false.
    input().injectPointerDown(centre);
    input().injectPointerUp();
    frames(1);
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), centre);
    EXPECT_EQ(clicks, 1);

    frames(1);
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_FALSE(Input::pointerReleased());
}

TEST_F(InputTest, PointerStateOverFrames) {
    input().injectPointerDown({100, 100});
    frames(1);
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerHeld());
    // The delta covers the whole frame and not the last move: from {100, 100} to {130, 90} is {30,
    // -10}, where the second move alone would give {20, -10}.
    input().injectPointerMove({110, 100});
    input().injectPointerMove({130, 90});
    frames(1);
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerDelta(), (Vec2{30, -10}));
    frames(1);
    EXPECT_EQ(Input::pointerDelta(), (Vec2{}));
    input().injectPointerUp();
    frames(1);
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{130, 90}));

    input().injectPointerDown({10, 10});
    // A release may carry its own position, which moves the pointer there. The release without
    // one, above, left it where the last move had put it.
    input().injectPointerUp({50, 60});
    frames(1);
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{50, 60}));
}

// Device events as the poll hands them over, in window points (y down): the pointer they
// make, in screen pixels (y up) on the 1280×720 headless screen.
TEST_F(InputTest, DeviceEventsBecomeThePrimaryPointer) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        bool held;
        Vec2 position;
    };
    // Window y is flipped against the height of 720, so a press at y 20 lands at 700. A finger at
    // 0.5, 0.25 is 640 across and 180 down, which gives {640, 540}. Fingers are told apart by id:
    // while 7 is down, nothing finger 8 does moves or releases the pointer.
    const std::vector<Case> cases = {
        {"mouse press", {mouse(SDL_MOUSEBUTTONDOWN, 100, 20)}, true, {100, 700}},
        {"mouse drag and release",
         {mouse(SDL_MOUSEBUTTONDOWN, 100, 20), mouse(SDL_MOUSEMOTION, 300, 120), mouse(SDL_MOUSEBUTTONUP, 300, 120)},
         false,
         {300, 600}},
        {"mouse copies of touches are ignored", {mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)}, false, {0, 0}},
        {"first finger", {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)}, true, {640, 540}},
        {"second finger is ignored",
         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
          finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), finger(SDL_FINGERUP, 8, 0.2f, 0.2f)},
         true,
         {640, 540}},
        {"first finger lifts",
         {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f),
          finger(SDL_FINGERUP, 7, 0.25f, 0.5f)},
         false,
         {320, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from {0, 0}, so a position left by the case before cannot pass for a
        // new one. The ignored mouse copy depends on this, as it expects the pointer not to have
        // moved.
        input().injectPointerMove({0, 0});
        frames(1);
        for (const SDL_Event& e : c.events) device(e);
        frames(1);
        EXPECT_EQ(Input::pointerHeld(), c.held);
        EXPECT_EQ(Input::pointerPosition(), c.position);
        // A case may end with either the finger or the mouse button down, so both are released.
        // The check after the frame stops the test if the pointer is still held, since later cases
        // would then start wrong.
        device(finger(SDL_FINGERUP, 7, 0, 0));
        device(mouse(SDL_MOUSEBUTTONUP, 0, 720));
        frames(1);
        ASSERT_FALSE(Input::pointerHeld());
    }
}

TEST_F(InputTest, QuitEventAsksTheEngineToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    device(e);
    // The request is visible as soon as the event has been handled, without a frame in between.
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace

namespace {

// An engine with a window.
class InputWindowTest : public nvtest::EngineTest {
protected:
    void SetUp() override {
        platform::EngineOptions o = testOptions();
        o.headless = false;
        createEngine(o);
        awaken();
    }
};

// With a window the input polls SDL's queue itself. SDL's dummy video driver gives a
// window without a display; where even that is missing, the test is skipped.
TEST_F(InputWindowTest, PollsDeviceEventsThroughTheWindow) {
    platform::PlatformConfig config;
    config.headless = false;
    config.width = 640;
    config.height = 480;
    std::string error;
    // Failure comes back as false with a message in `error`. Input is installed only once graphics
    // has succeeded.
    if (!platform::installGraphics(*engine, config, error)) GTEST_SKIP() << error;
    platform::installInput(*engine, config);

    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_ESCAPE;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so comparing with 1 catches both failures.
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 30;
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    // A single step takes both queued events, so the key and the click show in the same frame.
    engine->step();
    EXPECT_TRUE(platform::Input::backPressed());
    EXPECT_TRUE(platform::Input::pointerPressed());
    const platform::Vec2 p = platform::Input::pointerPosition();
    // The expected point goes through the same conversion instead of being written as numbers,
    // because a window's size in pixels can differ from its size in points.
    EXPECT_EQ(p, platform::Screen::fromWindowPoint({10, 30}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine->step();
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace

namespace {

// The driver's timed drag: an even move of one step a frame, released on the frame after.
TEST_F(InputTest, DriverDragAtAnEvenPace) {
    std::ostringstream out, err;
    platform::AutomationDriver driver(*engine, out, err);
    struct Probe : platform::Behaviour {
        void Update() override {
            // The release frame is not recorded, as the pointer is no longer held then.
            if (platform::Input::pointerHeld()) moves.push_back(platform::Input::pointerPosition());
        }
        std::vector<platform::Vec2> moves;
    };
    const std::vector<platform::Vec2>& moves = scene().createObject("Probe").addComponent<Probe>().moves;
    frames(1);  // the probe starts
    const auto start = engine->time().frameCount();
    // Half a second at 60 frames a second is 30 steps of 10 pixels. With the press frame that
    // makes 31 recorded positions, from 100 at index 0 through 250 at index 15 to 400 at index 30.
    std::istringstream script("drag 100 300 400 300 0.5\n");
    ASSERT_TRUE(driver.run(script, "drag.nvs")) << err.str();
    EXPECT_EQ(engine->time().frameCount() - start, 32u);  // press, 30 steps, release
    ASSERT_EQ(moves.size(), 31u);
    EXPECT_FLOAT_EQ(moves[15].x, 250);
    EXPECT_FLOAT_EQ(moves.back().x, 400);
    // Three numbers fit neither form of the command, so the run fails and the usage line goes to
    // the driver's error stream.
    std::istringstream bad("drag 1 2 3\n");
    EXPECT_FALSE(driver.run(bad, "drag.nvs"));
    EXPECT_NE(err.str().find("usage: drag PATH PATH | drag X1 Y1 X2 Y2 SECONDS"), std::string::npos);
}

}  // namespace
