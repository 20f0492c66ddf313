// Masks, read back from the drawn picture: an interface Mask keeps its content inside
// the shape of its image (alpha included), an inverted (NotEqual) image shows only
// outside it, RectMask2D clips to its rectangle, and sprite masks do the same in the world.
// Content a mask wholly shows or hides is drawn without layers, and looks as if it went
// through them; a mask's layer kept between frames follows the mask.

#include "platform/render/Camera.h"
#include "platform/render/Mask.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

const Rgba8 kBlack{0, 0, 0, 255};
const Rgba8 kWhite{255, 255, 255, 255};
const Rgba8 kBlue{0, 0, 255, 255};

struct MaskTest : RenderTest {
    void SetUp() override {
        RenderTest::SetUp();
        build();
    }
    void build() {
        scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
        ui = &canvas();
        // A disc of radius 60 px centred at (160, 120), itself not shown.
        maskImage = &imageAt(*ui, "Mask", {160, 120}, {128, 128}, {0, 0, 1, 1}, "test/circle.png");
        mask = &maskImage->gameObject().addComponent<Mask>();
        mask->setShowMaskGraphic(false);
    }
    Image& child(Vec2 size, Color color = Color::white()) {
        Image& i = imageAt(maskImage->gameObject(), "Child", {0, 0}, size, color);
        i.gameObject().rectTransform()->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        return i;
    }
    void expectAt(const PixelImage& p, int x, int y, Rgba8 want, const char* what) {
        EXPECT_TRUE(nvtest::near(p.pixelAtScreen(x, y), want, 12))
            << what << " at (" << x << ", " << y << "): " << nvtest::str(p.pixelAtScreen(x, y));
    }
    void checkSpriteMasks();
    void checkCoverShortcut();
    void expectSameAsThroughLayers(const char* what, int layered);
    GameObject* ui = nullptr;
    Image* maskImage = nullptr;
    Mask* mask = nullptr;
};

TEST_F(MaskTest, ContentShowsOnlyInsideTheMaskShape) {
    child({200, 200});
    PixelImage p = shot();
    expectAt(p, 160, 120, kWhite, "centre");
    expectAt(p, 160, 175, kWhite, "inside the disc near its edge");
    expectAt(p, 100, 60, kBlack, "inside the mask's rectangle, outside the disc");
    expectAt(p, 20, 120, kBlack, "outside the mask's rectangle");

    mask->setShowMaskGraphic(true);
    child({20, 20}).setMaskable(false);  // drawn over, not clipped by anything
    p = shot();
    expectAt(p, 110, 70, kBlack, "graphic shown, still outside the disc");
    expectAt(p, 160, 120, kWhite, "content over the shown mask graphic");
}

TEST_F(MaskTest, InvertedImageShowsOnlyOutsideTheMask) {
    child({300, 40}).setStencilComparison(StencilComparison::NotEqual);
    PixelImage p = shot();
    expectAt(p, 160, 120, kBlack, "inside the disc");
    expectAt(p, 40, 120, kWhite, "left of the disc");
    expectAt(p, 290, 120, kWhite, "right of the disc");
    expectAt(p, 97, 120, kWhite, "inside the mask's rectangle but outside the disc");
    expectAt(p, 160, 160, kBlack, "above the image");
}

TEST_F(MaskTest, AlwaysAndUnmaskableContentIgnoresTheMask) {
    Image& always = child({300, 40});
    always.setStencilComparison(StencilComparison::Always);
    Image& free = child({40, 200});
    free.setMaskable(false);
    const PixelImage p = shot();
    expectAt(p, 20, 120, kWhite, "Always, far outside the disc");
    expectAt(p, 160, 215, kWhite, "not maskable, far outside the disc");
}

TEST_F(MaskTest, RectMaskClipsMaskableDescendants) {
    maskImage->gameObject().setActive(false);
    Image& box = imageAt(*ui, "Box", {160, 120}, {100, 60}, {0, 0, 1, 1});
    box.gameObject().addComponent<RectMask2D>();
    GameObject& inner = rectAt(box.gameObject(), "Inner", {0, 0}, {300, 20});
    inner.rectTransform()->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    inner.addComponent<Image>();
    Image& loose = imageAt(box.gameObject(), "Loose", {0, 0}, {20, 220}, {1, 1, 1, 1});
    loose.gameObject().rectTransform()->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    loose.setMaskable(false);
    const PixelImage p = shot();
    expectAt(p, 200, 120, kWhite, "inside the box");
    expectAt(p, 250, 120, kBlack, "beyond the box");
    expectAt(p, 200, 140, kBlue, "the box itself");
    expectAt(p, 160, 20, kWhite, "an unmaskable child is not clipped");
}

// Sprite masks: inside, outside, half-transparent content (laid over what is below
// through the mask), and no mask at all.
void MaskTest::checkSpriteMasks() {
    ui->setActive(false);
    Camera* cam = scene().findFirstActive<Camera>();
    cam->setOrthographicSize(1.2f);  // 100 px per unit
    GameObject& pond = scene().createObject("Pond");
    pond.addComponent<SpriteMask>().setSprite(sprite("test/circle.png"));  // disc of radius 30 px
    pond.transform().setLocalScale({2, 2, 1});                             // radius 60 px at the centre
    GameObject& in = scene().createObject("Inside");
    SpriteRenderer& inside = in.addComponent<SpriteRenderer>();
    inside.setSprite(sprite("test/square.png"));
    inside.setMaskInteraction(MaskInteraction::VisibleInsideMask);
    inside.setColor({1, 1, 1, 0.5f});
    in.transform().setLocalScale({3, 0.5f, 1});  // 192 × 32 px band across the centre
    GameObject& out = scene().createObject("Outside");
    SpriteRenderer& outside = out.addComponent<SpriteRenderer>();
    outside.setSprite(sprite("test/square.png"));
    outside.setColor({0, 0, 1, 1});
    outside.setMaskInteraction(MaskInteraction::VisibleOutsideMask);
    out.transform().setLocalScale({0.5f, 3, 1});  // 32 × 192 px band down the centre

    PixelImage p = shot();
    expectAt(p, 160, 120, {128, 128, 128, 255}, "the half-transparent inside band at the centre");
    expectAt(p, 240, 120, kBlack, "the inside band beyond the mask");
    expectAt(p, 160, 200, kBlue, "the outside band beyond the mask");
    expectAt(p, 160, 150, kBlack, "the outside band within the mask");

    pond.getComponent<SpriteMask>()->setEnabled(false);
    p = shot();
    expectAt(p, 110, 120, kBlack, "no mask: nothing lets the inside band through");
    expectAt(p, 160, 150, kBlue, "no mask: the outside band shows whole");
}

TEST_F(MaskTest, SpriteMasksLimitWorldSprites) { checkSpriteMasks(); }

// Renderers that take custom blend modes draw sprite masks another way: it looks the same.
TEST_F(MaskTest, SpriteMasksLimitWorldSpritesInAnOpenGlWindow) {
    std::string why;
    if (!startInGlWindow(320, 240, why)) GTEST_SKIP() << why;
    build();
    checkSpriteMasks();
}

// Shots of the scene as it is, with the masks' coverage maps and without them (all masked
// content through layers): the same within rounding. `layered`: the side in pixels of the
// content on the mask's edge, which alone needs layers, over its own bounds only (a few
// layer operations on each of its pixels); 0 for none.
void MaskTest::expectSameAsThroughLayers(const char* what, int layered) {
    Painter& painter = graphics->drawer().painter();
    painter.setMaskCoverMaps(false);
    const PixelImage throughLayers = shot();
    const long allLayered = painter.layerPixels();
    painter.setMaskCoverMaps(true);
    const PixelImage p = shot();
    EXPECT_GT(allLayered, 0) << what;
    EXPECT_EQ(p.differingShare(throughLayers, 2), 0.0) << what;
    if (layered) {
        EXPECT_GT(painter.layerPixels(), 0) << what;
        EXPECT_LE(painter.layerPixels(), 8 * (layered + 2) * (layered + 2)) << what;
    } else {
        EXPECT_EQ(painter.layerPixels(), 0) << what;
    }
}

// A sprite mask stretched and turned (an ellipse of 180 × 132 px at 30°), half-transparent
// squares of 26 px wholly inside it, wholly outside it and on its edge, shown inside or
// outside it; and an interface mask with images inside it and on its edge.
void MaskTest::checkCoverShortcut() {
    struct Case {
        const char* what;
        Vec2 at;  // world units (100 px each) from the centre
        MaskInteraction interaction;
        bool layered;  // on the mask's edge
    };
    const Case cases[] = {
        {"inside, shown inside", {0.1f, -0.1f}, MaskInteraction::VisibleInsideMask, false},
        {"outside, shown inside", {1.3f, -0.9f}, MaskInteraction::VisibleInsideMask, false},
        {"on the edge, shown inside", {0.78f, 0.45f}, MaskInteraction::VisibleInsideMask, true},
        {"inside, shown outside", {0.1f, -0.1f}, MaskInteraction::VisibleOutsideMask, false},
        {"outside, shown outside", {1.3f, -0.9f}, MaskInteraction::VisibleOutsideMask, false},
        {"on the edge, shown outside", {-0.78f, -0.45f}, MaskInteraction::VisibleOutsideMask, true},
    };
    ui->setActive(false);
    scene().findFirstActive<Camera>()->setOrthographicSize(1.2f);  // 100 px per unit
    GameObject& pond = scene().createObject("Pond");
    pond.addComponent<SpriteMask>().setSprite(sprite("test/circle.png"));  // a disc of radius 30 px
    pond.transform().setLocalScale({3, 2.2f, 1});
    pond.transform().setLocalRotation(30);
    GameObject& item = scene().createObject("Item");
    SpriteRenderer& square = item.addComponent<SpriteRenderer>();
    square.setSprite(sprite("test/square.png"));
    square.setColor({1, 0.5f, 0.2f, 0.6f});
    item.transform().setLocalScale({0.4f, 0.4f, 1});
    for (const Case& c : cases) {
        square.setMaskInteraction(c.interaction);
        item.transform().setLocalPosition({c.at.x, c.at.y, 0});
        expectSameAsThroughLayers(c.what, c.layered ? 26 : 0);
    }
    pond.setActive(false);
    item.setActive(false);

    ui->setActive(true);
    child({40, 40}, {0.2f, 0.9f, 0.4f, 0.7f});  // within the disc of radius 60 px
    expectSameAsThroughLayers("an image inside the interface mask", 0);
    child({20, 20}).gameObject().rectTransform()->setAnchoredPosition({50, 30});
    expectSameAsThroughLayers("one more on its edge", 20);
}

TEST_F(MaskTest, ContentWhollyInsideOrOutsideNeedsNoLayers) { checkCoverShortcut(); }

TEST_F(MaskTest, ContentWhollyInsideOrOutsideNeedsNoLayersInAnOpenGlWindow) {
    std::string why;
    if (!startInGlWindow(320, 240, why)) GTEST_SKIP() << why;
    build();
    checkCoverShortcut();
}

// Content over all of a mask shows its shape; the mask moved or given another picture
// shows its new shape at once, and a mask that stays is not drawn again.
TEST_F(MaskTest, AMaskLayerKeptBetweenFramesFollowsTheMaskInAnOpenGlWindow) {
    std::string why;
    if (!startInGlWindow(320, 240, why)) GTEST_SKIP() << why;
    build();
    ui->setActive(false);
    scene().findFirstActive<Camera>()->setOrthographicSize(1.2f);
    GameObject& pond = scene().createObject("Pond");
    SpriteMask& water = pond.addComponent<SpriteMask>();
    water.setSprite(sprite("test/circle.png"));
    pond.transform().setLocalScale({2, 2, 1});  // a disc of radius 60 px
    GameObject& cover = scene().createObject("Cover");
    SpriteRenderer& white = cover.addComponent<SpriteRenderer>();
    white.setSprite(sprite("test/square.png"));
    white.setMaskInteraction(MaskInteraction::VisibleInsideMask);
    cover.transform().setLocalScale({4, 3.5f, 1});
    Painter& painter = graphics->drawer().painter();
    auto steady = [&](const char* what) {
        for (int i = 0; i < 3; ++i) shot();
        EXPECT_EQ(painter.maskLayerDraws(), 0) << what;
    };
    steady("the mask unchanged");
    PixelImage p = shot();
    expectAt(p, 160, 120, kWhite, "the disc's centre");
    expectAt(p, 212, 172, kBlack, "outside the disc, within its square");

    pond.transform().setLocalPosition({0.5f, 0, 0});
    p = shot();
    EXPECT_GT(painter.maskLayerDraws(), 0);
    expectAt(p, 105, 120, kBlack, "where the disc was");
    expectAt(p, 260, 120, kWhite, "where it is now");
    steady("the mask moved");
    p = shot();
    expectAt(p, 105, 120, kBlack, "where the disc was, frames later");

    water.setSprite(sprite("test/square.png"));
    p = shot();
    EXPECT_GT(painter.maskLayerDraws(), 0);
    expectAt(p, 262, 172, kWhite, "the corner of the square mask");
    steady("the new picture");
    expectAt(shot(), 262, 172, kWhite, "the corner of the square mask, frames later");
}

}  // namespace
