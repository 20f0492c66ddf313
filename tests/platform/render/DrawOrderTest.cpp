// What is drawn and in which order: world sprites by sorting order then creation,
// under every canvas; canvases by sorting order; siblings later on top; only active,
// enabled components on drawn canvases.

#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteRenderer.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

const Rgba8 kRed{255, 0, 0, 255};
const Rgba8 kGreen{0, 255, 0, 255};
const Rgba8 kBlue{0, 0, 255, 255};
const Rgba8 kBlack{0, 0, 0, 255};

// One camera over a black background, set so that a world square is larger than the images laid
// over it; any spot nothing covers reads as black.
struct DrawOrderTest : RenderTest {
    void SetUp() override {
        RenderTest::SetUp();
        Camera& cam = scene().createObject("Main Camera").addComponent<Camera>();
        cam.setBackgroundColor(Color::black());
        cam.setOrthographicSize(0.6f);  // 200 px per unit: a square sprite is 128 px wide
    }
    SpriteRenderer& worldSquare(Color color, int order) {
        SpriteRenderer& s = scene().createObject("Square").addComponent<SpriteRenderer>();
        s.setSprite(sprite("test/square.png"));
        s.setColor(color);
        s.setSortingOrder(order);
        return s;
    }
    // Draws a new picture on each call, so it shows the changes made just before. The point is the
    // middle of the 320×240 screen, where everything in these tests overlaps.
    Rgba8 centre() { return shot().pixelAtScreen(160, 120); }
};

TEST_F(DrawOrderTest, WorldSpritesBySortingOrderThenCreation) {
    SpriteRenderer& red = worldSquare({1, 0, 0, 1}, 2);
    SpriteRenderer& green = worldSquare({0, 1, 0, 1}, 1);
    EXPECT_EQ(centre(), kRed) << "higher order on top though created first";
    green.setSortingOrder(2);
    EXPECT_EQ(centre(), kGreen) << "same order: the later one on top";
    green.gameObject().setActive(false);
    EXPECT_EQ(centre(), kRed) << "inactive objects do not draw";
    red.setEnabled(false);
    EXPECT_EQ(centre(), kBlack) << "disabled renderers do not draw";
}

TEST_F(DrawOrderTest, CanvasesOverTheWorldBySortingOrderAndSiblingsLaterOnTop) {
    // Even an order of 100 does not lift a world sprite above a canvas of order 0.
    worldSquare({0, 1, 0, 1}, 100);
    GameObject& high = canvas(1);
    GameObject& low = canvas(0);
    Image& top = imageAt(high, "Top", {160, 120}, {40, 40}, {1, 0, 0, 1});
    imageAt(low, "Under", {160, 120}, {80, 80}, {0, 0, 1, 1});
    // Along x the red image spans 140 to 180, the blue one 120 to 200 and the world square 96 to
    // 224. So 195 lies on blue but not red, and 110 on the square alone.
    PixelImage p = shot();
    EXPECT_EQ(p.pixelAtScreen(160, 120), kRed) << "higher canvas on top";
    EXPECT_EQ(p.pixelAtScreen(195, 120), kBlue) << "lower canvas over the world";
    EXPECT_EQ(p.pixelAtScreen(110, 120), kGreen) << "world inside the square, outside the images";

    Image& sibling = imageAt(high, "Sibling", {160, 120}, {40, 40}, {0, 1, 0, 1});
    EXPECT_EQ(centre(), kGreen) << "later sibling on top";
    sibling.gameObject().setSiblingIndex(0);
    EXPECT_EQ(centre(), kRed) << "moved first, drawn first";

    high.getComponent<Canvas>()->setDrawn(false);
    EXPECT_EQ(centre(), kBlue) << "a canvas not drawn draws nothing";
    high.getComponent<Canvas>()->setDrawn(true);
    // With both images of the higher canvas off, the lower canvas shows through.
    top.setEnabled(false);
    sibling.setEnabled(false);
    EXPECT_EQ(centre(), kBlue);
}

TEST_F(DrawOrderTest, NestedCanvasDrawsWithItsParentUnlessItOverridesSorting) {
    GameObject& a = canvas(0);
    GameObject& b = canvas(1);
    imageAt(b, "B", {160, 120}, {40, 40}, {0, 0, 1, 1});
    GameObject& nested = rectAt(a, "Nested", {160, 120}, {40, 40});
    // The canvas sits on the same object as the image, so the image is drawn by this inner canvas
    // and not directly by the parent.
    Canvas& inner = nested.addComponent<Canvas>();
    Image& n = nested.addComponent<Image>();
    n.setColor({1, 0, 0, 1});
    EXPECT_EQ(centre(), kBlue) << "nested canvas drawn with its parent, under B";
    // The order set next counts only with this on; 2 then beats the 1 of B's canvas.
    inner.setOverrideSorting(true);
    inner.setSortingOrder(2);
    EXPECT_EQ(centre(), kRed) << "its own order puts it over B";
    // Overriding the sorting changes the place in the order only; visibility still follows the
    // parent.
    a.getComponent<Canvas>()->setDrawn(false);
    EXPECT_EQ(centre(), kBlue) << "hidden with its parent canvas";
}

}  // namespace
