/*
 * Checks tweens against the transform they drive: a test starts one on a scene object, advances
 * the engine by simulated seconds or frames, and compares position, scale or rotation with the
 * value worked out for that moment. Values in mid-flight get a tolerance, while finished tweens
 * must land on their end value. The easing curves come last and are tested as plain functions,
 * without an engine.
 */
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

namespace {
using namespace platform;
using nvtest::EngineTest;

TEST_F(EngineTest, TweensFreezeAtTimeScaleZeroAndFinishWithTheirCallback) {
    GameObject& o = scene().createObject("o");
    bool done = false;
    engine->tweens().LocalMove(o.transform(), {10, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    engine->runFor(0.5);
    EXPECT_NEAR(o.transform().localPosition().x, 5, 0.2);
    engine->time().setTimeScale(0);
    engine->runFor(2);
    EXPECT_NEAR(o.transform().localPosition().x, 5, 0.2);
    EXPECT_FALSE(done);
    engine->time().setTimeScale(1);
    // Half a second of play is left, so 0.6 s carries the tween past its end; the 2 s at scale
    // zero must not have counted.
    engine->runFor(0.6);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 10);
    EXPECT_TRUE(done);
    EXPECT_EQ(engine->tweens().activeCount(), 0u);
}

TEST_F(EngineTest, DelayedTweensReadTheirStartValueWhenTheyStart) {
    GameObject& o = scene().createObject("o");
    engine->tweens().LocalMoveX(o.transform(), 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    engine->runFor(0.25);
    o.transform().setLocalPosition({4, 0});  // moved before the tween starts
    // One second has now passed, 0.5 s of it delay: half of the way from 4 to 10 is 7, while a
    // start value read at creation would give 5.
    engine->runFor(0.75);
    EXPECT_NEAR(o.transform().localPosition().x, 7, 0.2);  // halfway from 4, not from 0
}

TEST_F(EngineTest, BackAndForthLoopsAndEndlessLoops) {
    GameObject& o = scene().createObject("o");
    engine->tweens().Scale(o.transform(), 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    engine->runFor(1.0);
    EXPECT_NEAR(o.transform().localScale().x, 2, 0.05);
    engine->runFor(0.5);
    EXPECT_NEAR(o.transform().localScale().x, 1.5, 0.05);
    engine->runFor(1.0);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1);  // two plays: back where it began
    GameObject& spin = scene().createObject("spin");
    Tween t = engine->tweens().LocalMoveY(spin.transform(), 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    // 10.25 s is 20.5 plays of 0.5 s, so the tween stands half-way through a play.
    engine->runFor(10.25);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(spin.transform().localPosition().y, 0.5, 0.05);
}

TEST_F(EngineTest, SequencesStartAfterTheirLeadingPauseAndRunCallbacksInOrder) {
    GameObject& o = scene().createObject("o");
    std::vector<std::string> log;
    Sequence s = engine->tweens().NewSequence();
    s.Append(engine->tweens().LocalMoveX(o.transform(), 1, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("middle"); })
        .Append(engine->tweens().LocalMoveX(o.transform(), 3, 0.5f).SetEase(Ease::Linear))
        .PrependInterval(1.0f);
    s.OnComplete([&] { log.push_back("done"); });
    engine->runFor(0.9);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 0);
    engine->runFor(0.6);
    EXPECT_NEAR(o.transform().localPosition().x, 1, 0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"middle"}));
    engine->runFor(0.6);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "done"}));
}

TEST_F(EngineTest, TweensDieQuietlyWithTheirTargetAndByKill) {
    GameObject& a = scene().createObject("a");
    GameObject& b = scene().createObject("b");
    bool called = false;
    engine->tweens().LocalMoveX(a.transform(), 10, 1).OnComplete([&] { called = true; });
    engine->tweens().LocalMoveX(b.transform(), 10, 1);
    engine->tweens().Scale(b.transform(), 3, 1);
    frames(2);
    scene().destroy(a);
    engine->runFor(2);
    EXPECT_FALSE(called);
    GameObject& c = scene().createObject("c");
    engine->tweens().Scale(c.transform(), 3, 1);
    engine->tweens().LocalMoveX(c.transform(), 3, 1);
    // The true flag makes Kill jump each tween to its end value, so the scale reads 3 at once; the
    // result counts the tweens killed.
    EXPECT_EQ(engine->tweens().Kill(c.transform(), true), 2);
    EXPECT_FLOAT_EQ(c.transform().localScale().x, 3);
    EXPECT_EQ(engine->tweens().activeCount(), 0u);
}

TEST_F(EngineTest, RotationTweensTakeTheShortestWayRound) {
    GameObject& o = scene().createObject("o");
    o.transform().setRotation(350);
    // From 350 to 10 the short way is +20, so the angle runs through 360 to 370 and is not wrapped
    // back to 10.
    engine->tweens().Rotate(o.transform(), 10, 1).SetEase(Ease::Linear);
    engine->runFor(0.5);
    EXPECT_NEAR(o.transform().rotation(), 360, 0.5);
    engine->runFor(0.6);
    EXPECT_NEAR(o.transform().rotation(), 370, 0.01);
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndParseByName) {
    // The range ends at InOutBounce, so a curve declared after it needs this bound moved to be
    // covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(evaluateEase(e, 0), 0) << i;
        EXPECT_FLOAT_EQ(evaluateEase(e, 1), 1) << i;
    }
    EXPECT_NEAR(evaluateEase(Ease::OutQuad, 0.5f), 0.75f, 1e-5);
    Ease e{};
    EXPECT_TRUE(parseEase("InOutSine", e));
    EXPECT_EQ(e, Ease::InOutSine);
    EXPECT_FALSE(parseEase("Wobbly", e));
}

}  // namespace
