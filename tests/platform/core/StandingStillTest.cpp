// A paused app (in the background) stands still: its frames pass no game time, so a
// routine's wait, a delayed call, an asynchronous wait, a tween and a playing sound all go
// on from where they were once the app is resumed; the engine's clock still moves on.

#include <gtest/gtest.h>

#include "platform/audio/AudioFixture.h"
#include "platform/core/AppLifecycle.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/schedule/Task.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace platform;

class Waiter : public Behaviour {
public:
    int routineDone = 0;
    int invoked = 0;
    Routine Wait() {
        co_await WaitForSeconds(1.0f);
        ++routineDone;
    }
};

Task AfterMs(int ms, int& done) {
    co_await DelayMs(ms);
    ++done;
}

class StandingStillTest : public nvtest::AudioTest {
protected:
    void TearDown() override {
        AppLifecycle::reset();
        AudioTest::TearDown();
    }
};

TEST_F(StandingStillTest, APausedAppGoesOnFromWhereItWasOnResume) {
    GameObject& o = engine->scene().createObject("waiter");
    auto& waiter = o.addComponent<Waiter>();
    waiter.StartRoutine(waiter.Wait());
    waiter.Invoke("call", 1.0f, [&] { ++waiter.invoked; });
    int asyncDone = 0;
    AfterMs(1000, asyncDone);
    engine->tweens().LocalMoveX(o.transform(), 10.0f, 1.0f);
    AudioSource& voice = source();
    voice.setClip(&clip(kMonoWav));  // 0.5 s
    voice.Play();

    frames(15);  // a quarter of a second in
    const float x = o.transform().localPosition().x;
    AppLifecycle::setPaused(true);
    const double clock = engine->time().clockTime();
    frames(600);  // ten seconds in the background
    EXPECT_NEAR(engine->time().clockTime() - clock, 10.0, 1e-6);
    EXPECT_EQ(waiter.routineDone + waiter.invoked + asyncDone, 0);
    EXPECT_EQ(o.transform().localPosition().x, x);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(audio().mixer().held()) << "nothing sounds in the background";

    AppLifecycle::setPaused(false);
    EXPECT_FALSE(audio().mixer().held());
    frames(14);  // 0.48 s of play in all
    EXPECT_TRUE(voice.isPlaying());
    frames(3);
    EXPECT_FALSE(voice.isPlaying());
    frames(26);  // 58 frames of play: just short of a second
    EXPECT_EQ(waiter.routineDone + waiter.invoked + asyncDone, 0);
    frames(4);
    EXPECT_EQ(waiter.routineDone, 1);
    EXPECT_EQ(waiter.invoked, 1);
    EXPECT_EQ(asyncDone, 1);
    EXPECT_NEAR(o.transform().localPosition().x, 10.0f, 1e-4f);
}

TEST_F(StandingStillTest, WaitingInTheBackgroundEnds) {
    AppLifecycle::setPaused(true);
    engine->runFor(2.0);  // the automation driver's `wait` while paused
    EXPECT_NEAR(engine->time().clockTime(), 2.0, 1.0 / 60);
    EXPECT_EQ(engine->time().realtimeSinceStartup(), 0.0);
}

}  // namespace
