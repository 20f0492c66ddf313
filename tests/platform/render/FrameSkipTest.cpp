// Frames that would not change are not drawn; a change in any source of the picture (an
// object, a tween, an animation, a label, a camera, the window) makes the next frame draw,
// drawn in part it matches the whole frame, and a capture always shows the current state.

#include <functional>

#include "platform/PlatformConfig.h"
#include "platform/assets/TextAsset.h"
#include "platform/render/Camera.h"
#include "platform/render/Label.h"
#include "platform/render/Mask.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletalSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

struct FrameSkipTest : RenderTest {
    void SetUp() override {
        RenderTest::SetUp();
        installSkeletal(*engine, PlatformConfig{});
        graphics->setDrawEveryFrame(true);
        GameObject& cam = scene().createObject("Main Camera");
        camera = &cam.addComponent<Camera>();
        camera->setOrthographicSize(6);
        camera->setBackgroundColor({0.1f, 0.2f, 0.3f, 1});
        GameObject& marble = scene().createObject("marble");
        world = &marble.addComponent<SpriteRenderer>();
        world->setSprite(sprite("test/quadrants.png"));
        marble.transform().setPosition({-4, 2, 0});
        const TextAsset* file = engine->assets().text("characters/hippo_pink.skeleton.json");
        ASSERT_NE(file, nullptr);
        GameObject& h = scene().createObject("hippo");
        h.setActive(false);
        hippo = &h.addComponent<SkeletonAnimation>();
        hippo->setSkeletonData(engine->system<SkeletalSystem>()->skeleton(*engine, *file));
        h.setActive(true);
        h.transform().setPosition({3, -3, 0});
        h.transform().setLocalScale({0.4f, 0.4f, 1});

        GameObject& ui = canvas();
        image = &imageAt(ui, "panel", {80, 180}, {100, 60}, Color::white(), "test/panel.png");
        Image& maskImage = imageAt(ui, "mask", {240, 60}, {100, 100}, Color::white(), "test/circle.png");
        maskImage.gameObject().addComponent<Mask>().setShowMaskGraphic(false);
        masked = &imageAt(maskImage.gameObject(), "masked", {50, 50}, {80, 80}, {1, 0, 0, 1});
        GameObject& text = rectAt(ui, "label", {160, 120}, {200, 40});
        label = &text.addComponent<Label>();
        label->setFontSize(20);
        label->setText("An apple a day");
    }

    // Steps until frames are no longer drawn (pictures loaded, nothing moving).
    void settle() {
        graphics->capture();
        for (int i = 0; i < 600; ++i) {
            const long drawn = graphics->framesDrawn();
            engine->step();
            if (graphics->framesDrawn() == drawn) return;
        }
        FAIL() << "frames keep being drawn";
    }

    Camera* camera = nullptr;
    SpriteRenderer* world = nullptr;
    SkeletonAnimation* hippo = nullptr;
    Image* image = nullptr;
    Image* masked = nullptr;
    Label* label = nullptr;
};

TEST_F(FrameSkipTest, AChangeInEverySourceDrawsTheNextFrameAndPartsMatchTheWholeFrame) {
    const struct {
        const char* source;
        std::function<void()> change;
    } cases[] = {
        {"object moved",
         [&] {
             world->transform().setPosition({-3, 2, 0});
         }},
        {"object hidden", [&] { image->gameObject().setActive(false); }},
        {"object shown", [&] { image->gameObject().setActive(true); }},
        {"picture tinted",
         [&] {
             image->setColor({0.5f, 1, 0.5f, 1});
         }},
        {"masked picture tinted",
         [&] {
             masked->setColor({0, 0, 1, 1});
         }},
        {"tween", [&] { engine->tweens().LocalMoveX(image->transform(), 30, 0.2f); }},
        {"animation", [&] { hippo->SetAnimation(0, "Eat", false); }},
        {"label", [&] { label->setText("An apple a week"); }},
        {"camera moved",
         [&] {
             camera->transform().setPosition({0.5f, 0, 0});
         }},
        {"camera background",
         [&] {
             camera->setBackgroundColor({0.3f, 0.2f, 0.1f, 1});
         }},
        {"window resized", [&] { graphics->resize(300, 220); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        settle();
        const long drawn = graphics->framesDrawn(), skipped = graphics->framesSkipped();
        const double clock = engine->time().time();
        engine->step();
        EXPECT_EQ(graphics->framesDrawn(), drawn) << "an unchanged frame was drawn";
        EXPECT_EQ(graphics->framesSkipped(), skipped + 1);
        EXPECT_GT(engine->time().time(), clock) << "the game clock stopped";

        c.change();
        engine->step();
        ASSERT_EQ(graphics->framesDrawn(), drawn + 1) << "the change was not drawn";
        // A new surface loads its pictures again: they show in the frames after.
        for (int i = 0; i < 4 && graphics->drawer().painter().picturesPending(); ++i) {
            graphics->drawer().painter().finishPictures();
            engine->step();
        }
        // What is on the screen now is the whole frame, drawn afresh.
        const PixelImage shown = graphics->readPixels();
        const PixelImage whole = graphics->capture();
        EXPECT_EQ(shown.differingShare(whole, 0), 0.0);
    }
    EXPECT_GT(graphics->framesDrawnInPart(), 0);
}

TEST_F(FrameSkipTest, CapturesShowTheCurrentStateWhateverFramesWereSkipped) {
    settle();
    image->setColor({0, 1, 0, 1});
    EXPECT_TRUE(nvtest::near(graphics->capture().pixelAtScreen(80, 180), {0, 255, 0, 255}, 40));
    image->setColor({1, 0, 0, 1});
    engine->step();
    camera->setBackgroundColor({0, 0, 1, 1});
    const PixelImage shot = graphics->capture();
    EXPECT_TRUE(nvtest::near(shot.pixelAtScreen(80, 180), {255, 0, 0, 255}, 40))
        << nvtest::str(shot.pixelAtScreen(80, 180));
    EXPECT_TRUE(nvtest::near(shot.pixelAtScreen(5, 5), {0, 0, 255, 255})) << nvtest::str(shot.pixelAtScreen(5, 5));
}

}  // namespace

namespace {
using namespace platform;
using nvtest::RenderTest;

// A page-like scene: an opaque sky, a marble hidden under the opaque middle of a large
// panel (transparent round its corners), a cloud-like marble half over the panel's top
// edge, and a translucent shade over everything.
TEST_F(RenderTest, DrawnInPartWhatOpaquePicturesHideIsLeftOutAndTheFrameMatchesTheWholeFrame) {
    graphics->setDrawEveryFrame(true);
    scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
    GameObject& ui = canvas();
    imageAt(ui, "sky", {160, 120}, {320, 240}, {0.5f, 0.7f, 1, 1}, "test/square.png");
    Image& hidden = imageAt(ui, "hidden", {100, 50}, {30, 30}, Color::white(), "test/marble.png");
    Image& panel = imageAt(ui, "panel", {160, 60}, {300, 130}, Color::white(), "test/panel.png");
    Image& cloud = imageAt(ui, "cloud", {60, 125}, {50, 50}, Color::white(), "test/marble.png");
    imageAt(ui, "shade", {250, 180}, {80, 60}, {0, 0, 0.2f, 0.4f}, "test/square.png");
    auto move = [](Image& image, Vec2 by) {
        RectTransform& rt = *image.gameObject().rectTransform();
        rt.setAnchoredPosition(rt.anchoredPosition() + by);
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        bool onlyThePanelDrawn;  // where it changed, the panel alone is drawn
    } cases[] = {
        {"hidden marble moved under the panel",
         [&] {
             move(hidden, {7.3f, 2.6f});
         },
         true},
        {"hidden marble moved back",
         [&] {
             move(hidden, {-7.3f, -2.6f});
         },
         true},
        {"cloud moved along the panel's edge",
         [&] {
             move(cloud, {1.4f, -1.3f});
         },
         false},
        {"cloud moved up into the sky",
         [&] {
             move(cloud, {3, 30});
         },
         false},
        {"panel tinted",
         [&] {
             panel.setColor({1, 0.9f, 0.9f, 1});
         },
         false},
        {"panel faded: it hides nothing",
         [&] {
             panel.setColor({1, 1, 1, 0.8f});
         },
         false},
        {"hidden marble moved under the faded panel",
         [&] {
             move(hidden, {5, 0});
         },
         false},
    };
    for (int i = 0; i < 6; ++i) graphics->capture();  // pictures loaded, scaled copies made
    engine->step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const long drawn = graphics->framesDrawn(), inPart = graphics->framesDrawnInPart();
        c.apply();
        engine->step();
        ASSERT_EQ(graphics->framesDrawn(), drawn + 1);
        EXPECT_EQ(graphics->framesDrawnInPart(), inPart + 1);
        long changed = 0;
        for (const DeviceRect& r : graphics->drawer().changedRegions()) changed += long(r.w) * r.h;
        const long pixels = graphics->drawer().painter().pixelsDrawn();
        if (c.onlyThePanelDrawn)
            EXPECT_EQ(pixels, changed);
        else
            EXPECT_GT(pixels, changed);
        const PixelImage shown = graphics->readPixels();
        EXPECT_EQ(shown.differingShare(graphics->capture(), 0), 0.0);
        engine->step();  // after the capture, the next frame is unchanged
    }
}

// A pond-like scene: an opaque meadow and two large translucent pictures over it, which
// a picture kept between frames holds; a small picture moving over them. Frames drawn in
// part copy the kept picture instead of drawing the three again, and match the whole
// frame, also once one of the three changes.
struct LeadingDrawsTest : RenderTest {
    void check();
};

TEST_F(LeadingDrawsTest, DrawnInPartComeFromAPictureKeptBetweenFrames) { check(); }

TEST_F(LeadingDrawsTest, DrawnInPartComeFromAPictureKeptBetweenFramesInAnOpenGlWindow) {
    std::string why;
    if (!startInGlWindow(320, 240, why)) GTEST_SKIP() << why;
    check();
}

void LeadingDrawsTest::check() {
    graphics->setDrawEveryFrame(true);
    scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
    GameObject& ui = canvas();
    imageAt(ui, "meadow", {160, 120}, {320, 240}, {0.4f, 0.8f, 0.3f, 1}, "test/square.png");
    Image& pond = imageAt(ui, "pond", {160, 120}, {300, 220}, {0.2f, 0.4f, 1, 0.6f}, "test/circle.png");
    imageAt(ui, "decor", {150, 110}, {320, 240}, {1, 1, 1, 0.5f}, "test/panel.png");
    Image& marble = imageAt(ui, "marble", {100, 100}, {20, 20}, Color::white(), "test/marble.png");
    for (int i = 0; i < 6; ++i) graphics->capture();  // pictures loaded
    engine->step();
    auto moveTo = [&](Vec2 at) { marble.gameObject().rectTransform()->setAnchoredPosition(at); };
    // (A window draws its first frames whole, until it is known to keep its pixels.)
    for (int i = 0; i < 10 && graphics->framesDrawnInPart() == 0; ++i) {
        moveTo({100, 100.0f + float(i % 2)});
        engine->step();
    }
    const struct {
        const char* change;
        std::function<void()> apply;
        bool kept;  // the leading draws are in the kept picture already
    } cases[] = {
        {"the marble moved",
         [&] {
             moveTo({104, 98});
         },
         false},
        {"the marble moved again",
         [&] {
             moveTo({109, 95});
         },
         true},
        {"the pond tinted",
         [&] {
             pond.setColor({0.3f, 0.4f, 1, 0.6f});
         },
         false},
        {"the marble moved after it",
         [&] {
             moveTo({113, 93});
         },
         false},
        {"the marble moved once more",
         [&] {
             moveTo({117, 90});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const long inPart = graphics->framesDrawnInPart();
        c.apply();
        engine->step();
        EXPECT_EQ(graphics->framesDrawnInPart(), inPart + 1);
        long changed = 0;
        for (const DeviceRect& r : graphics->drawer().changedRegions()) changed += long(r.w) * r.h;
        if (c.kept) {
            EXPECT_LT(graphics->drawer().painter().pixelsDrawn(), 2 * changed);  // a copy and the marble
        }
        const PixelImage shown = graphics->readPixels();
        EXPECT_EQ(shown.differingShare(graphics->capture(), 0), 0.0);
        engine->step();
    }
}

}  // namespace
