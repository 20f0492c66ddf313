// The demo scene (content/test/scene.json: world sprites, a sprite mask, a line, masked
// and filled images, rich and clipped text) drawn headless and compared with the golden
// picture tests/data/render/scene.png. Set NOMVALE_UPDATE_GOLDEN=1 to rewrite the golden
// after a deliberate change (and look at it before committing).

#include <cstdlib>

#include "platform/render/RenderFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

TEST_F(RenderTest, DemoSceneMatchesGoldenPicture) {
    start(640, 360);
    SceneLoader loader(scene(), engine->assets(), ComponentRegistry::global());
    ASSERT_TRUE(loader.load("test/scene.json")) << (loader.errors().empty() ? "" : loader.errors().front());
    engine->step();
    const PixelImage drawn = shot();
    const std::filesystem::path golden = std::filesystem::path(NOMVALE_TEST_DATA_DIR) / "render" / "scene.png";
    std::string error;
    if (const char* update = std::getenv("NOMVALE_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(drawn.savePng(golden, error)) << error;
    }
    PixelImage expected;
    ASSERT_TRUE(PixelImage::loadPng(golden, expected, error)) << error;
    ASSERT_TRUE(drawn.savePng(std::filesystem::path(NOMVALE_BINARY_DIR) / "render-scene-drawn.png", error)) << error;
    // Font rasterisers and filtering may differ by a few levels between library versions.
    EXPECT_LT(drawn.differingShare(expected, 24), 0.01) << "see " << NOMVALE_BINARY_DIR << "/render-scene-drawn.png";
}

}  // namespace
