// Screen, camera and canvas conversions, the canvas scaler, where objects show on screen
// (the automation driver's tap points), and the landscape band of a portrait screen.

#include "platform/render/Camera.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(RenderTest, CameraMapsWorldToScreenPixelsAndBack) {
    struct Case {
        int width, height;
        float size;
        Vec2 camera, world, screen;
    };
    const Case cases[] = {
        {320, 240, 1, {0, 0}, {0, 0}, {160, 120}},        // centre of view at centre of screen
        {320, 240, 1, {0, 0}, {1, 1}, {280, 240}},        // 120 px per unit: top edge is +1
        {320, 240, 2, {0, 0}, {-1, -2}, {100, 0}},        // 60 px per unit
        {320, 240, 1, {3, -1}, {3, -1}, {160, 120}},      // the view follows the camera
        {640, 240, 5.4f, {0, 0}, {5.4f, 0}, {440, 120}},  // width does not change the scale
    };
    for (const Case& c : cases) {
        start(c.width, c.height);
        GameObject& o = scene().createObject("Main Camera");
        o.setTag("MainCamera");
        Camera& cam = o.addComponent<Camera>();
        cam.setOrthographicSize(c.size);
        o.transform().setPosition({c.camera.x, c.camera.y, -10});
        ASSERT_EQ(Camera::main(), &cam);
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " size " + std::to_string(c.size);
        expectNear(cam.worldToScreen(c.world), c.screen, what);
        expectNear(cam.screenToWorld(c.screen), c.world, what);
        EXPECT_FLOAT_EQ(cam.aspect(), float(c.width) / float(c.height));
    }
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedActiveOne) {
    GameObject& first = scene().createObject("Other");
    first.addComponent<Camera>();
    GameObject& tagged = scene().createObject("Main");
    tagged.setTag("MainCamera");
    Camera& main = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &main);
    tagged.setActive(false);
    EXPECT_EQ(Camera::main(), first.getComponent<Camera>());
    first.getComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CanvasScalerTest, MatchesWidthHeightOrABlendInLogSpace) {
    struct Case {
        Vec2 screen, reference;
        float match, scale;
    };
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}, 0.5f, 1},
        {{960, 540}, {1920, 1080}, 0.5f, 0.5f},
        {{1280, 1024}, {1920, 1080}, 0, 1280.0f / 1920},
        {{1280, 1024}, {1920, 1080}, 1, 1024.0f / 1080},
        {{1280, 1024}, {1920, 1080}, 0.5f, std::sqrt(1280.0f / 1920 * 1024.0f / 1080)},
        {{2400, 1080}, {1920, 1080}, 7, 1},  // match is clamped to 1
    };
    for (const Case& c : cases) {
        CanvasScaler s;
        s.referenceResolution = c.reference;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.scaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    CanvasScaler fixed;
    fixed.uiScaleMode = ScaleMode::ConstantPixelSize;
    fixed.scaleFactor = 2;
    EXPECT_EQ(fixed.scaleFor({100, 100}), 2);
}

TEST_F(RenderTest, ScaledCanvasCoversTheScreenAndConvertsPoints) {
    GameObject& root = scene().createObject("Canvas", nullptr, true);
    Canvas& c = root.addComponent<Canvas>();
    CanvasScaler& scaler = root.addComponent<CanvasScaler>();
    scaler.referenceResolution = {640, 480};
    graphics->layoutCanvases();  // 320x240 screen: half the reference
    EXPECT_FLOAT_EQ(c.scaleFactor(), 0.5f);
    EXPECT_EQ(root.rectTransform()->size(), (Vec2{640, 480}));

    GameObject& button = rectAt(root, "Button", {100, 50}, {80, 40});  // canvas pixels from the bottom-left
    expectNear(*screenPointOf(button), {50, 25}, "button centre");
    const Vec2 inside = screenToCanvas(c, {50, 25});
    EXPECT_TRUE(button.rectTransform()->containsWorldPoint(inside));
    expectNear(canvasToScreen(c, inside), {50, 25}, "round trip");
    expectNear(*screenToRectLocal(*button.rectTransform(), {70, 35}), {40, 20}, "local point in the button");

    // The screen changes size: the canvas follows on the next frame.
    graphics->resize(640, 480);
    engine->step();
    EXPECT_FLOAT_EQ(c.scaleFactor(), 1.0f);
    expectNear(*screenPointOf(button), {100, 50}, "after resize");
}

TEST_F(RenderTest, ScreenPointOfReportsOnlyWhatIsShown) {
    GameObject& camObj = scene().createObject("Main Camera");
    camObj.addComponent<Camera>().setOrthographicSize(1);  // 120 px per unit
    GameObject& ui = canvas();
    GameObject& button = rectAt(ui, "Button", {40, 60}, {20, 20});
    GameObject& marble = scene().createObject("Marble");
    marble.transform().setPosition({1, 0, 0});
    marble.addComponent<SpriteRenderer>().setSprite(sprite("test/square.png"));  // 0.64 units, pivot centred
    GameObject& bare = scene().createObject("Bare");
    bare.transform().setPosition({-1, 0.5f, 0});
    GameObject& far = scene().createObject("Far");
    far.transform().setPosition({100, 0, 0});

    expectNear(*screenPointOf(button), {40, 60}, "interface rectangle");
    expectNear(*screenPointOf(marble), {280, 120}, "sprite centre");
    expectNear(*screenPointOf(bare), {40, 180}, "position");
    EXPECT_FALSE(screenPointOf(far)) << "off screen";
    ui.getComponent<Canvas>()->setDrawn(false);
    EXPECT_FALSE(screenPointOf(button)) << "canvas not drawn";
    ui.getComponent<Canvas>()->setDrawn(true);
    button.setActive(false);
    EXPECT_FALSE(screenPointOf(button)) << "inactive";
    camObj.setActive(false);
    EXPECT_FALSE(screenPointOf(marble)) << "no camera";
}

TEST_F(RenderTest, WindowPointsFlipToScreenPixels) {
    // Headless: window points are screen pixels measured from the top.
    expectNear(Screen::fromWindowPoint({10, 0}), {10, 240}, "top edge");
    expectNear(Screen::fromWindowPoint({10, 240}), {10, 0}, "bottom edge");
    EXPECT_EQ(Screen::size(), (Vec2{320, 240}));
}

TEST_F(RenderTest, APortraitScreenShowsTheLandscapeGameLetterboxed) {
    ASSERT_NO_FATAL_FAILURE(start(720, 1280));
    // The game sees a 16:9 screen as wide as the output, centred: 720×405 from row 437.
    EXPECT_EQ(Screen::size(), (Vec2{720, 405}));
    EXPECT_EQ(graphics->gameArea(), (DeviceRect{0, 437, 720, 405}));
    expectNear(Screen::fromWindowPoint({10, 437}), {10, 405}, "top of the band");
    expectNear(Screen::fromWindowPoint({700, 842}), {700, 0}, "bottom of the band");
    // A canvas scaled for 1280×720 keeps its reference size in the band.
    GameObject& ui = canvas();
    auto& scaler = ui.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    graphics->layoutCanvases();
    EXPECT_NEAR(ui.rectTransform()->size().x, 1280, 0.5f);
    EXPECT_NEAR(ui.rectTransform()->size().y, 720, 0.5f);
    // Drawn, the band holds the game (a green screen-sized image) and the rest is black.
    GameObject& cover = rectAt(ui, "Cover", {0, 0}, {0, 0});
    cover.rectTransform()->setAnchors({0, 0}, {1, 1});
    cover.addComponent<Image>().setColor({0, 1, 0, 1});
    const PixelImage shot = graphics->capture();
    ASSERT_EQ(shot.width(), 720);
    ASSERT_EQ(shot.height(), 1280);
    const struct {
        int row;
        bool game;
    } rows[] = {{0, false}, {430, false}, {440, true}, {640, true}, {838, true}, {846, false}, {1279, false}};
    for (const auto& r : rows) {
        for (const int x : {0, 360, 719}) {
            const Rgba8 px = shot.at(x, r.row);
            EXPECT_TRUE(nvtest::near(px, r.game ? Rgba8{0, 255, 0, 255} : Rgba8{0, 0, 0, 255}))
                << "row " << r.row << " x " << x << ": " << nvtest::str(px);
        }
    }
    // Turned to landscape the band is the whole output again.
    graphics->resize(1280, 720);
    EXPECT_EQ(graphics->gameArea(), (DeviceRect{0, 0, 1280, 720}));
    EXPECT_EQ(graphics->capture().height(), 720);
}

}  // namespace
