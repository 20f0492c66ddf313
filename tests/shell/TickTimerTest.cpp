// The tick timer: one OnTick per accumulated second of game time, at most one a frame,
// and the credit for whole seconds spent in the background.

#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "shell/TickTimer.h"

namespace nvtest {
namespace {

using Nomvale::Utils::TickTimer;
using platform::AppLifecycle;
using platform::LocalDateTime;

// Drives a TickTimer with two clocks: the engine's frames for game time and wallClock for the time
// spent away. The counters start at zero after the launch frame, so each test counts only what it
// causes itself.
class TickTimerTest : public EngineTest {
protected:
    void SetUp() override {
        // The lifecycle state is static and outlives a test, so it is put back both before the
        // engine exists and after it is gone.
        AppLifecycle::reset();
        AppLifecycle::setRunInBackground(false);
        EngineTest::SetUp();
        timer = &scene().createObject("Tick").addComponent<TickTimer>();
        // The lambda reads the field at each call, so a test moves the wall clock just by changing
        // wallClock.
        timer->localNow = [this] { return wallClock; };
        TickTimer::OnTick.Add(this, &TickTimerTest::CountTick);
        TickTimer::OnUpdateTick.Add(this, &TickTimerTest::CountUpdate);
        frames(1);  // Start: the counter, the launch time, the launch focus
        ticks = updates = 0;
        timer->tickTimer = 0;
    }
    void TearDown() override {
        // The events are static and hold a pointer to this fixture, so each Add needs its matching
        // Remove before the fixture goes.
        TickTimer::OnTick.Remove(this, &TickTimerTest::CountTick);
        TickTimer::OnUpdateTick.Remove(this, &TickTimerTest::CountUpdate);
        EngineTest::TearDown();
        AppLifecycle::reset();
        AppLifecycle::setRunInBackground(false);
    }
    void CountTick() { ++ticks; }
    void CountUpdate() { ++updates; }

    // Goes to the background and comes back `seconds` of wall-clock time later, with the
    // platform's order of notifications.
    void StayAway(int seconds) {
        AppLifecycle::setFocused(false);
        AppLifecycle::setPaused(true);
        wallClock.second += seconds;  // the calendar arithmetic copes with any field value
        AppLifecycle::setPaused(false);
        AppLifecycle::setFocused(true);
    }

    LocalDateTime wallClock{2025, 3, 14, 9, 30, 0};
    TickTimer* timer = nullptr;
    int ticks = 0;
    int updates = 0;
};

TEST_F(TickTimerTest, OneTickPerSecondOfGameTimeAtMostOneAFrame) {
    // Sixty float additions of 1/60 may land just under 1, so one more frame makes the first tick
    // certain, still far from a second one.
    frames(61);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(updates, 61);

    auto& clock = static_cast<platform::FixedClock&>(engine->clock());
    timer->tickTimer = 0;
    ticks = 0;
    // One frame of 2.5 s raises a single tick and leaves 2.5 - 1 = 1.5. The next frame adds
    // nothing, yet 1.5 is still due: a second tick, 0.5 left.
    clock.setStep(2.5f);
    frames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(timer->tickTimer, 1.5f);
    clock.setStep(0.0f);
    frames(1);
    EXPECT_EQ(ticks, 2) << "the surplus is worked off on the next frame";
    EXPECT_FLOAT_EQ(timer->tickTimer, 0.5f);
}

TEST_F(TickTimerTest, AFrozenTimeScaleStopsTicksButNotTheFrameEvent) {
    const int counted = timer->counterValue;
    engine->time().setTimeScale(0);
    frames(120);
    EXPECT_EQ(updates, 120);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(timer->tickTimer, 0.0f);
    EXPECT_EQ(timer->counterValue, counted) << "the counting routine waits too";
    engine->time().setTimeScale(1);
    frames(61);
    EXPECT_EQ(timer->counterValue, counted + 1);
}

TEST_F(TickTimerTest, WholeSecondsAwayAreCreditedLessTheTickThatWasDue) {
    struct Case {
        float before;
        int away;
        float after;
    };
    const std::vector<Case> cases = {
        {0.4f, 10, 9.4f},   // 0.4 + 10 - 1
        {0.4f, 1, 0.4f},    // 0.4 + 1 - 1
        {0.4f, 0, 0.4f},    // nothing credited, nothing subtracted
        {1.2f, 0, 0.2f},    // already due: one second subtracted, no tick
        {0.4f, -5, -4.6f},  // a clock set back while away
    };
    // No frame runs in this loop, so tickTimer changes only through the focus gain. The seconds
    // away are added first, and one is taken off only if the sum has reached 1: 0.4 + 1 = 1.4
    // gives 0.4, while 0.4 - 5 = -4.6 stays as it is.
    for (const Case& c : cases) {
        timer->tickTimer = c.before;
        StayAway(c.away);
        EXPECT_FLOAT_EQ(timer->tickTimer, c.after) << c.away << " s away from " << c.before;
        EXPECT_EQ(timer->minimizedSeconds, c.away);
        EXPECT_EQ(timer->counterValue, 0);
    }
    EXPECT_EQ(ticks, 0) << "crediting raises no tick itself";
}

TEST_F(TickTimerTest, MissedTicksFollowOnePerFrame) {
    timer->tickTimer = 0.4f;
    StayAway(10);
    // The credit leaves 0.4 + 10 - 1 = 9.4. Each of nine frames adds 1/60 and takes off 1, which
    // ends at 0.55, too little for a tick on the tenth.
    frames(9);
    EXPECT_EQ(ticks, 9);
    frames(1);
    EXPECT_EQ(ticks, 9) << "then back to one a second";
    // From about 0.567 after the tenth frame, 27 more add 0.45 and pass 1 exactly once.
    frames(27);
    EXPECT_EQ(ticks, 10);
}

TEST_F(TickTimerTest, OnlyFocusGainsAfterLaunchCreditAndTheyMeasureFromTheLastPause) {
    EXPECT_EQ(timer->focusCounter, 1) << "the focus at launch is the first gain";
    EXPECT_FLOAT_EQ(timer->tickTimer, 0.0f);

    // Focus lost and regained without a pause: measured from the launch time.
    wallClock.second += 3;
    AppLifecycle::setFocused(false);
    AppLifecycle::setFocused(true);
    EXPECT_EQ(timer->focusCounter, 2);
    // Three seconds since launch less the one due: 0 + 3 - 1.
    EXPECT_FLOAT_EQ(timer->tickTimer, 2.0f);

    timer->tickTimer = 0;
    AppLifecycle::setPaused(true);
    EXPECT_TRUE(platform::Log::Contains("Last min2025-03-14 09:30:03"));
    EXPECT_TRUE(timer->isInBg);
    EXPECT_EQ(timer->pauseCounter, 1);
    // Drops the lines written by the pause, so the match below can only come from the resume.
    platform::Log::ClearCaptured();
    AppLifecycle::setPaused(false);
    EXPECT_TRUE(platform::Log::Contains("Game paused App")) << "written on resume as on pause";
}

// SetUp switched the flag off before the timer was created, so a true value here was set after
// that.
TEST_F(TickTimerTest, KeepsTheAppRunningInTheBackground) { EXPECT_TRUE(AppLifecycle::runInBackground()); }

TEST(TickTimerClock, SecondsBetweenFollowTheCalendar) {
    // 2024 is a leap year: 10 s to midnight, the whole of 29 February, then 10 s more.
    EXPECT_EQ(TickTimer::SecondsBetween({2024, 2, 28, 23, 59, 50}, {2024, 3, 1, 0, 0, 10}), 86400 + 20);
    EXPECT_EQ(TickTimer::SecondsBetween({2025, 12, 31, 23, 59, 59}, {2026, 1, 1, 0, 0, 0}), 1);
    // The result is signed, later argument minus earlier one, which is what lets a clock set back
    // give a negative credit.
    EXPECT_EQ(TickTimer::SecondsBetween({2026, 1, 1, 0, 0, 0}, {2025, 12, 31, 23, 59, 59}), -1);
}

}  // namespace
}  // namespace nvtest
