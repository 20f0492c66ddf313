// Fill amounts of interface images, read back from the drawn picture: which parts of a
// white 100×100 image on a black screen are painted for each fill method and origin.

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderFixture.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

struct Sample {
    Vec2 at;  // 0..1 across the image, y up
    bool filled;
};

struct FillCase {
    const char* name;
    ImageType type;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Sample> samples;
};

TEST_F(RenderTest, FilledImagesDrawTheirFraction) {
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
    for (const FillCase& c : cases) {
        image.setType(c.type);
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillClockwise(c.clockwise);
        image.setFillAmount(c.amount);
        const PixelImage p = shot();
        for (const Sample& s : c.samples) {
            const int x = int(110 + s.at.x * 100), y = int(70 + s.at.y * 100);
            const Rgba8 px = p.pixelAtScreen(x, y);
            EXPECT_EQ(px.r > 128, s.filled)
                << c.name << " at (" << s.at.x << ", " << s.at.y << "): " << nvtest::str(px);
        }
    }
}

TEST_F(RenderTest, FillAmountIsClamped) {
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
    imageAt(ui, "Shade", {160, 120}, {100, 100}, Color{0, 0, 1, 0.5f});
    const Rgba8 px = shot().pixelAtScreen(160, 120);
    EXPECT_TRUE(nvtest::near(px, Rgba8{128, 128, 255, 255}, 12)) << nvtest::str(px);
}

}  // namespace
