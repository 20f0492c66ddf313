// Routines, delayed calls and asynchronous steps: waits, freezing at time scale 0,
// stopping, cancelling by name, and resuming on the main thread.

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/schedule/Task.h"

namespace {
using namespace platform;
using nvtest::EngineTest;

struct Host : Behaviour {};

Routine counter(int& ticks, float every) {
    for (;;) {
        co_await WaitForSeconds(every);
        ++ticks;
    }
}

TEST_F(EngineTest, ScaledWaitsFreezeAtTimeScaleZeroAndResume) {
    Host& h = scene().createObject("h").addComponent<Host>();
    int ticks = 0;
    h.StartRoutine(counter(ticks, 0.5f));
    engine->runFor(1.0);
    EXPECT_EQ(ticks, 2);
    engine->time().setTimeScale(0);
    // On real time these three seconds would add six ticks.
    engine->runFor(3.0);
    EXPECT_EQ(ticks, 2);
    engine->time().setTimeScale(1);
    // Half a second is one whole wait, so the third tick shows that the routine went on from where
    // it stood.
    engine->runFor(0.5);
    EXPECT_EQ(ticks, 3);
}

TEST_F(EngineTest, RoutinesStopWhenTheirObjectGoesInactive) {
    GameObject& o = scene().createObject("h");
    Host& h = o.addComponent<Host>();
    int ticks = 0;
    h.StartRoutine(counter(ticks, 0.1f));
    engine->runFor(0.25);
    EXPECT_EQ(ticks, 2);
    // Off and on again with no frame between: the routine must end at the switch itself. If it
    // were just skipped while inactive, the next second would add about ten ticks.
    o.setActive(false);
    o.setActive(true);
    engine->runFor(1.0);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(engine->routines().runningCount(), 0u);
    // An inactive object cannot start one.
    o.setActive(false);
    EXPECT_FALSE(h.StartRoutine(counter(ticks, 0.1f)));
    EXPECT_TRUE(Log::Contains("Routine not started", LogLevel::Warning));
}

Routine steps(std::vector<std::string>& log, bool& ready) {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitUntil([&] { return ready; });
    log.push_back("ready");
}

Routine outer(std::vector<std::string>& log, bool& ready) {
    // The child starts within the parent's own first step, so "begin" is logged before
    // StartRoutine returns. The parent goes on once the child has run to its end.
    co_await steps(log, ready);
    log.push_back("after child");
}

TEST_F(EngineTest, RoutinesWaitFramesConditionsAndChildren) {
    Host& h = scene().createObject("h").addComponent<Host>();
    std::vector<std::string> log;
    bool ready = false;
    h.StartRoutine(outer(log, ready));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
    frames(1);
    EXPECT_EQ(log.back(), "frame");
    frames(5);
    EXPECT_EQ(log.size(), 2u);
    ready = true;
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame", "ready", "after child"}));
}

// The form Routine.h asks for when a condition captures values with destructors.
Routine waitOnShared(std::shared_ptr<int> value, bool& done) {
    WaitUntil reached([value] { return *value == 3; });
    co_await reached;
    done = true;
}

TEST_F(EngineTest, ANamedConditionKeepsWhatItCaptures) {
    Host& h = scene().createObject("h").addComponent<Host>();
    auto value = std::make_shared<int>(0);
    bool done = false;
    h.StartRoutine(waitOnShared(value, done));
    frames(2);
    *value = 3;
    frames(2);
    EXPECT_TRUE(done);
    // The routine's parameter and the lambda each held a copy of the pointer. A count of 1 means
    // the finished routine's frame and its condition were both destroyed.
    EXPECT_EQ(value.use_count(), 1);
}

Routine failing(int& reached) {
    co_await NextFrame();
    ++reached;
    throw std::runtime_error("boom");
}

TEST_F(EngineTest, StopAllAndAFailingRoutineEndOnlyThoseRoutines) {
    Host& h = scene().createObject("h").addComponent<Host>();
    int a = 0, b = 0, reached = 0;
    h.StartRoutine(counter(a, 0.1f));
    const RoutineId second = h.StartRoutine(counter(b, 0.1f));
    h.StartRoutine(failing(reached));
    engine->runFor(0.2);
    // The exception does not come out of runFor: it ends its own routine and turns up in the log
    // as an error with its text.
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(Log::Contains("boom", LogLevel::Error));
    h.StopRoutine(second);
    const int bAtStop = b;
    engine->runFor(0.3);
    // Both counters tick at the same pace until b is stopped, so a larger a shows that neither the
    // stop nor the exception touched it.
    EXPECT_GT(a, bAtStop);
    EXPECT_EQ(b, bAtStop);
    h.StopAllRoutines();
    const int aAtStop = a;
    engine->runFor(0.3);
    EXPECT_EQ(a, aAtStop);
}

TEST_F(EngineTest, DelayedCallsCancelByNameAndFreezeAtTimeScaleZero) {
    Host& h = scene().createObject("h").addComponent<Host>();
    std::vector<std::string> fired;
    h.Invoke("RegisterSelf", 0.1f, [&] { fired.push_back("RegisterSelf"); });
    h.Invoke("PlayNext", 0.5f, [&] { fired.push_back("PlayNext"); });
    h.Invoke("PlayNext", 0.6f, [&] { fired.push_back("PlayNext2"); });
    h.Invoke("Other", 1.0f, [&] { fired.push_back("Other"); });
    engine->runFor(0.2);
    EXPECT_EQ(fired, (std::vector<std::string>{"RegisterSelf"}));
    // One cancel must drop both calls waiting under this name, those due at 0.5 and 0.6.
    h.CancelInvoke("PlayNext");
    EXPECT_FALSE(h.IsInvoking("PlayNext"));
    EXPECT_TRUE(h.IsInvoking("Other"));
    engine->time().setTimeScale(0);
    // "Other" has 0.8 s left here. Five seconds at scale 0 must use up none of it, and the one
    // second at scale 1 below then covers it.
    engine->runFor(5);
    EXPECT_EQ(fired.size(), 1u);
    engine->time().setTimeScale(1);
    engine->runFor(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"RegisterSelf", "Other"}));
    h.Invoke("Late", 0.1f, [&] { fired.push_back("Late"); });
    h.CancelInvoke();
    engine->runFor(0.5);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(EngineTest, DelayedCallsGoOnWhileInactiveAndDieWithTheirOwner) {
    GameObject& o = scene().createObject("h");
    Host& h = o.addComponent<Host>();
    int n = 0;
    h.Invoke("a", 0.1f, [&] { ++n; });
    o.setActive(false);
    engine->runFor(0.2);
    EXPECT_EQ(n, 1);
    h.Invoke("b", 0.1f, [&] { ++n; });
    scene().destroy(o);
    // If "b" outlived its owner, it would fire here and make n 2.
    engine->runFor(0.5);
    EXPECT_EQ(n, 1);
}

Task delayed(std::vector<std::string>& log, std::thread::id& where) {
    log.push_back("start");
    co_await DelayMs(500);
    where = std::this_thread::get_id();
    log.push_back("after 500 ms");
}

Task chain(std::vector<std::string>& log, std::thread::id& where) {
    // The two waits add up: 500 ms in the child, then 100 ms here, so "chain done" comes after
    // about 600 ms.
    co_await delayed(log, where);
    co_await DelayMs(100);
    log.push_back("chain done");
}

TEST_F(EngineTest, AsyncDelaysResumeOnTheMainThreadInRealTime) {
    std::vector<std::string> log;
    std::thread::id where;
    chain(log, where);  // dropped: runs on by itself
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    engine->time().setTimeScale(0);  // real time: not frozen
    engine->runFor(0.45);
    EXPECT_EQ(log.size(), 1u);
    // 0.45 s was short of the 500 ms delay and 0.55 s is past it. The last run reaches 0.67 s,
    // past the second delay as well.
    engine->runFor(0.1);
    EXPECT_EQ(log.back(), "after 500 ms");
    EXPECT_EQ(where, std::this_thread::get_id());
    engine->runFor(0.12);
    EXPECT_EQ(log.back(), "chain done");
}

TEST_F(EngineTest, PendingAsyncStepsAreFreedAtShutdown) {
    std::vector<std::string> log;
    std::thread::id where;
    chain(log, where);
    frames(2);
    // Both frames are suspended here, chain on delayed and delayed on its timer. They refer to log
    // and where, so the engine has to go while those still exist.
    engine.reset();  // the sanitizer build reports a leak if the frames survive
    // Freeing a frame must not resume it: "start" stays the only entry.
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
