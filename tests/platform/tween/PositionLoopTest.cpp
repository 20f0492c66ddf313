// The endless drift: a seamless restart after each offset, a smooth back-and-forth, and
// its displacement added to wherever something else puts the object.

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/PositionLoop.h"

namespace {

using platform::PositionLoop;
using platform::Vec2;

TEST(PositionLoop, DisplacementOverTheCycle) {
    struct Case {
        bool pingPong;
        double phase;
        float expectedX;
    };
    // Offset 100 per cycle: the restart goes 0 -> 100 and jumps back; the back-and-forth
    // eases out in one cycle and back in the next.
    const Case cases[] = {
        {false, 0, 0},   {false, 0.25, 25}, {false, 0.99, 99}, {false, 1.0, 0}, {false, 3.5, 50},      {true, 0, 0},
        {true, 0.5, 50}, {true, 1.0, 100},  {true, 1.5, 50},   {true, 2.0, 0},  {true, 0.25, 14.645f},
    };
    PositionLoop loop;
    loop.offset = {100, -20};
    for (const Case& c : cases) {
        loop.pingPong = c.pingPong;
        const Vec2 d = loop.displacementAt(c.phase);
        EXPECT_NEAR(d.x, c.expectedX, 1e-3) << "pingPong " << c.pingPong << " at " << c.phase;
        EXPECT_NEAR(d.y, -c.expectedX / 5, 1e-3) << "pingPong " << c.pingPong << " at " << c.phase;
    }
}

class PositionLoopTest : public nvtest::EngineTest {};

TEST_F(PositionLoopTest, FallsOneTileAndStartsAgainOnTopOfOtherMoves) {
    platform::GameObject& rain = scene().createObject("rain", nullptr, true);
    auto& rect = static_cast<platform::RectTransform&>(rain.transform());
    rect.setAnchoredPosition({10, 240});
    auto& loop = rain.addComponent<PositionLoop>();
    loop.offset = {0, -480};
    loop.duration = 0.5f;
    frames(15);  // a quarter second: half-way down
    EXPECT_NEAR(rect.anchoredPosition().y, 0, 1e-2);
    // Something else moves it meanwhile: the drift goes on from there.
    rect.setAnchoredPosition(rect.anchoredPosition() + Vec2{50, 0});
    frames(15);  // a full cycle: back on top
    EXPECT_NEAR(rect.anchoredPosition().x, 60, 1e-3);
    EXPECT_NEAR(rect.anchoredPosition().y, 240, 1e-2);
    frames(6);
    EXPECT_NEAR(rect.anchoredPosition().y, 240 - 96, 1e-2);
}

TEST_F(PositionLoopTest, NoDurationLeavesTheObjectStill) {
    platform::GameObject& cloud = scene().createObject("cloud");
    cloud.transform().setLocalPosition({3, 4, 0});
    auto& loop = cloud.addComponent<PositionLoop>();
    loop.offset = {40, 0};
    loop.duration = 0;
    frames(10);
    EXPECT_EQ(cloud.transform().localPosition().x, 3);
}

}  // namespace
