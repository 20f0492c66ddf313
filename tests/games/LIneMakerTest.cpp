// The line maker on its demo scene: the line it draws at start and the camera that climbs
// only while the space bar is held.

#include <cmath>
#include <string>

#include "games/GamesComponents.h"
#include "games/LIneMaker.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "story/SceneFileFixture.h"

namespace {

class LIneMakerTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadScene(std::string(NOMVALE_CONTENT_DIR) + "/scenes/demos/line-maker.json",
                                          [] { Nomvale::RegisterGamesComponents(); }));
        frames(1);
    }
    platform::LineRenderer& Line() { return *At("Line").getComponent<platform::LineRenderer>(); }
    float CameraY() { return At("Camera").transform().position().y; }
};

TEST_F(LIneMakerTest, TheLineHoldsAHundredPointsOneUnitApartUpwards) {
    const auto& points = Line().positions();
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(At("Line").getComponent<Nomvale::LIneMaker>()->lr.get(), &Line());
    EXPECT_EQ(points[0].x, 0);  // no wobble at the start point
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].y, static_cast<float>(i)) << i;
        EXPECT_EQ(points[i].z, 0) << i;
        if (i > 0) {
            EXPECT_FLOAT_EQ(points[i].x, 0.01f * std::sin(100.0f / static_cast<float>(i))) << i;
        }
    }
}

TEST_F(LIneMakerTest, TheCameraClimbsOnlyWhileSpaceIsHeld) {
    platform::Input& input = *platform::Input::current();
    const float start = CameraY();
    frames(60);
    EXPECT_EQ(CameraY(), start);

    input.injectKey("space", true);
    frames(60);  // one second at 1/60 s a frame
    EXPECT_NEAR(CameraY(), start + 3, 1e-3f);
    input.injectKey("space", false);
    frames(1);
    const float stopped = CameraY();
    frames(60);
    EXPECT_EQ(CameraY(), stopped);
    EXPECT_EQ(At("Camera").transform().position().x, 0);
}

}  // namespace
