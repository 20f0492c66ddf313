// Pause and focus notifications: raised once per change, reachable from the automation
// driver's app events, and the background switch that decides whether a window sleeps.

#include <vector>

#include "platform/automation/AutomationDriver.h"
#include "platform/core/AppLifecycle.h"
#include "platform/render/RenderFixture.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

// Both handlers write to one vector, so the test can compare the order of notifications across the
// two events, not just how many each one raised.
struct Listener {
    std::vector<std::string> seen;
    void OnPause(bool paused) { seen.push_back(paused ? "paused" : "resumed"); }
    void OnFocus(bool focused) { seen.push_back(focused ? "focused" : "blurred"); }
};

TEST_F(RenderTest, PauseAndFocusAreRaisedOncePerChange) {
    Listener l;
    AppLifecycle::PauseChanged.Add(&l, &Listener::OnPause);
    AppLifecycle::FocusChanged.Add(&l, &Listener::OnFocus);
    auto& hook = AutomationDriver::hooks().appEvent;
    ASSERT_TRUE(hook);
    // Six events go in and four notifications come out. The second "pause" and the second "focus"
    // change nothing and raise nothing, yet the hook still returns true because it knows the
    // names.
    for (const char* e : {"pause", "pause", "blur", "resume", "focus", "focus"}) EXPECT_TRUE(hook(e)) << e;
    EXPECT_FALSE(hook("sleep"));
    // The listener lives on the stack while the events are reached through the class, so its
    // handlers must come off before it goes out of scope.
    AppLifecycle::PauseChanged.Remove(&l, &Listener::OnPause);
    AppLifecycle::FocusChanged.Remove(&l, &Listener::OnFocus);
    EXPECT_EQ(l.seen, (std::vector<std::string>{"paused", "blurred", "resumed", "focused"}));
}

TEST_F(RenderTest, BackgroundSwitchDecidesWhetherTheLoopSleeps) {
    struct Case {
        bool paused, focused, runInBackground, sleeps;
    };
    // Being paused or unfocused is enough to sleep, as the second and third rows show, unless
    // runInBackground is set, which wins in the last two.
    const Case cases[] = {{false, true, false, false},
                          {true, true, false, true},
                          {false, false, false, true},
                          {true, false, true, false},
                          {false, false, true, false}};
    for (const Case& c : cases) {
        AppLifecycle::setPaused(c.paused);
        AppLifecycle::setFocused(c.focused);
        AppLifecycle::setRunInBackground(c.runInBackground);
        EXPECT_EQ(AppLifecycle::shouldSleep(), c.sleeps) << c.paused << c.focused << c.runInBackground;
    }
    AppLifecycle::setRunInBackground(false);
    AppLifecycle::reset();
    // Headless frames go on whatever the state.
    AppLifecycle::setPaused(true);
    // One step() must count exactly one frame although the app is paused.
    const long before = engine->time().frameCount();
    engine->step();
    EXPECT_EQ(engine->time().frameCount(), std::uint64_t(before + 1));
    AppLifecycle::reset();
}

}  // namespace
