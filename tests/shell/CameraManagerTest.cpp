// The world camera fitted to the screen's aspect ratio.

#include <string>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsSystem.h"
#include "shell/CameraManager.h"

namespace nvtest {
namespace {

// One tagged camera and one manager serve all five sizes in turn, so a fitted size must not depend
// on the one before it.
TEST_F(EngineTest, TheCameraFitsTheArtworkToTheScreensAspectRatio) {
    platform::PlatformConfig config;
    config.headless = true;
    std::string error;
    ASSERT_TRUE(platform::installGraphics(*engine, config, error)) << error;
    platform::GameObject& cameraObject = scene().createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<platform::Camera>();
    scene().createObject("Managers").addComponent<CameraManager>();

    struct Case {
        int width, height;
        float size;
    };
    // From 2:1 upwards the width decides: 2400x1080 has aspect 2.222, so 1920 / 2.222 / 200 × 1.5
    // = 6.48. At exactly 2:1 the narrow formula would give 5.4 + 0.222 × 5.4 = 6.6, so 7.2 pins
    // down which side the boundary belongs to.
    const Case cases[] = {
        {1920, 1080, 5.4f},                      // the artwork's own 16:9
        {1280, 720, 5.4f},   {1024, 768, 7.8f},  // 4:3: 5.4 + |4/3 - 16/9| × 5.4
        {2048, 1024, 7.2f},                      // exactly 2:1 takes the wide formula: 1920 / 2 / 200 × 1.5
        {2400, 1080, 6.48f},
    };
    for (const Case& c : cases) {
        engine->system<platform::GraphicsSystem>()->resize(c.width, c.height);
        // The frame lets the manager react to the resize.
        frames(1);
        EXPECT_NEAR(camera.orthographicSize(), c.size, 1e-4f) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace nvtest
