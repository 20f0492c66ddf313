// Fill amounts of interface images, read back from the drawn picture: which parts of a
// white 100×100 image on a black screen are painted for each fill method and origin; and
// sliced images, whose border keeps its size however the picture is stretched.

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderFixture.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

// One point to read back, placed relative to the image so that the same numbers work wherever it
// is drawn.
struct Sample {
    Vec2 at;  // 0..1 across the image, y up
    bool filled;
};

struct FillCase {
    const char* name;
    ImageType type;
    FillMethod method;
    // The meaning depends on the method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int origin;
    // Matters to the radial cases; the horizontal and vertical ones all pass true.
    bool clockwise;
    float amount;
    std::vector<Sample> samples;
};

TEST_F(RenderTest, FilledImagesDrawTheirFraction) {
    // Radial fills sweep round the centre from the middle of the origin's edge. A clockwise
    // quarter from the bottom therefore paints the lower left quarter. An eighth from the top ends
    // at 45 degrees: (0.6, 0.9) is about 14 degrees round and painted, (0.9, 0.6) about 76 and
    // not.
    const FillCase cases[] = {
        {"horizontal from the left",
         ImageType::Filled,
         FillMethod::Horizontal,
         0,
         true,
         0.5f,
         {{{0.25f, 0.5f}, true}, {{0.45f, 0.9f}, true}, {{0.55f, 0.5f}, false}, {{0.9f, 0.1f}, false}}},
        {"horizontal from the right",
         ImageType::Filled,
         FillMethod::Horizontal,
         1,
         true,
         0.3f,
         {{{0.9f, 0.5f}, true}, {{0.6f, 0.5f}, false}, {{0.1f, 0.5f}, false}}},
        {"vertical from the bottom",
         ImageType::Filled,
         FillMethod::Vertical,
         0,
         true,
         0.3f,
         {{{0.5f, 0.1f}, true}, {{0.9f, 0.25f}, true}, {{0.5f, 0.4f}, false}, {{0.5f, 0.9f}, false}}},
        {"vertical from the top",
         ImageType::Filled,
         FillMethod::Vertical,
         1,
         true,
         0.3f,
         {{{0.5f, 0.9f}, true}, {{0.5f, 0.6f}, false}}},
        {"radial from the bottom, clockwise, a quarter",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         true,
         0.25f,
         {{{0.25f, 0.25f}, true}, {{0.75f, 0.25f}, false}, {{0.25f, 0.75f}, false}, {{0.75f, 0.75f}, false}}},
        {"radial from the top, clockwise, a quarter",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.75f, 0.25f}, false}}},
        {"radial from the right, counter-clockwise, a half",
         ImageType::Filled,
         FillMethod::Radial360,
         1,
         false,
         0.5f,
         {{{0.5f, 0.85f}, true}, {{0.15f, 0.6f}, true}, {{0.5f, 0.15f}, false}, {{0.85f, 0.4f}, false}}},
        {"radial from the left, clockwise, three quarters",
         ImageType::Filled,
         FillMethod::Radial360,
         3,
         true,
         0.75f,
         {{{0.25f, 0.25f}, false}, {{0.75f, 0.25f}, true}, {{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, true}}},
        {"radial, an eighth stops at the corner diagonal",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         true,
         0.125f,
         {{{0.6f, 0.9f}, true}, {{0.9f, 0.6f}, false}}},
        {"nothing at zero",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         true,
         0.0f,
         {{{0.5f, 0.25f}, false}, {{0.25f, 0.25f}, false}}},
        {"whole at one",
         ImageType::Filled,
         FillMethod::Horizontal,
         0,
         true,
         1.0f,
         {{{0.05f, 0.05f}, true}, {{0.95f, 0.95f}, true}}},
        {"a simple image ignores the amount",
         ImageType::Simple,
         FillMethod::Horizontal,
         0,
         true,
         0.1f,
         {{{0.9f, 0.5f}, true}}},
    };
    GameObject& ui = canvas();
    scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
    Image& image = imageAt(ui, "Fill", {160, 120}, {100, 100}, Color::white(), "test/square.png");
    // One image serves all cases, so each round writes all five settings and nothing carries over
    // from the one before.
    for (const FillCase& c : cases) {
        image.setType(c.type);
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillClockwise(c.clockwise);
        image.setFillAmount(c.amount);
        const PixelImage p = shot();
        for (const Sample& s : c.samples) {
            // The image is centred on (160, 120), so its lower left corner is at (110, 70); a
            // sample at (0.25, 0.5) reads pixel (135, 120).
            const int x = int(110 + s.at.x * 100), y = int(70 + s.at.y * 100);
            const Rgba8 px = p.pixelAtScreen(x, y);
            // White on black makes one channel enough, and the halfway threshold allows for small
            // differences in shade.
            EXPECT_EQ(px.r > 128, s.filled)
                << c.name << " at (" << s.at.x << ", " << s.at.y << "): " << nvtest::str(px);
        }
    }
}

TEST_F(RenderTest, SlicedImagesKeepTheirBorderAtAnySize) {
    // test/frame.png: 32×32, an 8-pixel red border round a blue middle.
    struct Case {
        const char* name;
        Vec2 size;
        float scale;
        // The border times the scale, 8 * 2 = 16, but at most half the width: two borders of 16 do
        // not fit into 20, so each gets 10.
        float redUpTo;  // canvas pixels from each edge drawn red
    };
    const Case cases[] = {
        {"stretched wide, border at its own size", {280, 100}, 1, 8},
        {"border drawn twice its size", {280, 100}, 2, 16},
        {"smaller than two borders: each takes half", {20, 60}, 2, 10},
    };
    GameObject& ui = canvas();
    scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
    Image& image = imageAt(ui, "Frame", {160, 120}, {10, 10}, Color::white(), "test/frame.png");
    image.setType(ImageType::Sliced);
    // In pixels of the picture, matching the red rim of the frame; the slice scale multiplies it
    // when drawn.
    image.setSliceBorder(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resizing leaves the centre at (160, 120), which the edge positions below rely on.
        image.gameObject().rectTransform()->setSizeDelta(c.size);
        image.setSliceScale(c.scale);
        const PixelImage p = shot();
        // First and last pixel on each axis: a 280×100 image covers x from 20 to 299 and y from 70
        // to 169.
        const int left = int(160 - c.size.x / 2), bottom = int(120 - c.size.y / 2);
        const int right = left + int(c.size.x) - 1, top = bottom + int(c.size.y) - 1;
        // A border of 8 is read at 5 pixels in, which must be red, and at 10, which must be blue.
        const int in = int(c.redUpTo) - 3, out = int(c.redUpTo) + 2;  // clear of the filtered seam
        EXPECT_TRUE(nvtest::near(p.pixelAtScreen(left + in, 120), {255, 0, 0, 255}, 40)) << "left rim";
        EXPECT_TRUE(nvtest::near(p.pixelAtScreen(right - in, 120), {255, 0, 0, 255}, 40)) << "right rim";
        EXPECT_TRUE(nvtest::near(p.pixelAtScreen(160, bottom + in), {255, 0, 0, 255}, 40)) << "bottom rim";
        EXPECT_TRUE(nvtest::near(p.pixelAtScreen(160, top - in), {255, 0, 0, 255}, 40)) << "top rim";
        // When the borders meet there is no blue to look for: 10 * 2 is not less than 20. Width
        // alone decides, as the cases that pass are 100 high, well over two borders.
        if (c.redUpTo * 2 < c.size.x) {
            EXPECT_TRUE(nvtest::near(p.pixelAtScreen(left + out, 120), {0, 0, 255, 255}, 40))
                << "middle " << nvtest::str(p.pixelAtScreen(left + out, 120));
            EXPECT_TRUE(nvtest::near(p.pixelAtScreen(160, bottom + out), {0, 0, 255, 255}, 40)) << "middle";
        }
    }
}

TEST_F(RenderTest, FillAmountIsClamped) {
    // Needs no scene or canvas, since only the stored amount is read back.
    Image image;
    image.setFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

}  // namespace

namespace {
using namespace platform;
using nvtest::RenderTest;

// A plain-colour image with alpha tints what is below it instead of covering it.
TEST_F(RenderTest, TranslucentPlainColourBlendsWithWhatIsBelow) {
    GameObject& ui = canvas();
    scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
    imageAt(ui, "White", {160, 120}, {100, 100}, Color::white(), "test/square.png");
    // Has the same place and size as the white image and is created after it, so as the later
    // sibling it is drawn on top. No picture is given, which makes it plain colour.
    imageAt(ui, "Shade", {160, 120}, {100, 100}, Color{0, 0, 1, 0.5f});
    const Rgba8 px = shot().pixelAtScreen(160, 120);
    // Half blue over white gives 255 * 0.5, about 128, in red and green, while blue stays at 255.
    // Covering without blending would leave red and green at 0.
    EXPECT_TRUE(nvtest::near(px, Rgba8{128, 128, 255, 255}, 12)) << nvtest::str(px);
}

}  // namespace
