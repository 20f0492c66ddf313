// Pictures load in the background: a frame drawn before a picture has loaded leaves it
// out (and whatever it masks), a capture waits for every picture, and a picture first
// drawn small is decoded again, finer, once it is drawn large. The software renderer keeps
// the copies it scales a picture to while the picture breathes; pictures not drawn for a
// while give their memory back and are complete again the frame they are shown.

#include <SDL.h>

#include "platform/render/Camera.h"
#include "platform/render/Mask.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SceneDrawer.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

const Rgba8 kBlack{0, 0, 0, 255};
const Rgba8 kRed{255, 0, 0, 255};
const Rgba8 kGreen{0, 255, 0, 255};
const Rgba8 kBlue{0, 0, 255, 255};

// The black background makes anything left out of a frame read as black, which the tests use to
// tell "not drawn yet" from a wrong colour.
struct PictureLoadingTest : RenderTest {
    void SetUp() override {
        RenderTest::SetUp();
        scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
        ui = &canvas();
    }
    Painter& painter() { return graphics->drawer().painter(); }
    // One frame as the window draws it: no waiting for pictures.
    PixelImage frameNow() {
        // Canvases are laid out here because this path calls the drawer directly; without it,
        // objects just added or resized would be drawn with stale placement.
        graphics->layoutCanvases();
        graphics->drawer().draw(scene(), graphics->width(), graphics->height());
        PixelImage image(graphics->width(), graphics->height());
        // RGBA32 names a byte order, red first, on any machine, which fits the image's four-byte
        // pixels. The last argument is the length of a row in bytes.
        EXPECT_EQ(SDL_RenderReadPixels(painter().renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels().data(),
                                       image.width() * 4),
                  0);
        return image;
    }
    // Coordinates count from the bottom-left corner, as the centres given to imageAt() do, so a
    // probe can reuse an object's centre. The tolerance is 12 per channel and alpha is not
    // compared.
    void expectAt(const PixelImage& p, int x, int y, Rgba8 want, const char* what) {
        EXPECT_TRUE(nvtest::near(p.pixelAtScreen(x, y), want, 12))
            << what << ": " << nvtest::str(p.pixelAtScreen(x, y));
    }
    // Belongs to the scene of the engine made in SetUp. start() makes a new engine, so tests that
    // call it again add a camera and call canvas() afresh instead of using this pointer.
    GameObject* ui = nullptr;
};

TEST_F(PictureLoadingTest, AFrameLeavesOutWhatIsLoadingAndACaptureWaitsForIt) {
    imageAt(*ui, "Square", {80, 120}, {100, 100}, {1, 0, 0, 1}, "test/square.png");
    imageAt(*ui, "Plain", {240, 120}, {100, 100}, {0, 1, 0, 1});
    // The frame that does not wait has to come first: shot() waits until the picture is loaded,
    // and after that the loading state can no longer be seen.
    PixelImage p = frameNow();
    expectAt(p, 80, 120, kBlack, "the picture, still loading");
    expectAt(p, 240, 120, kGreen, "a plain colour needs no picture");
    EXPECT_TRUE(painter().picturesPending());

    p = shot();
    expectAt(p, 80, 120, kRed, "the capture waited for the picture");
    EXPECT_FALSE(painter().picturesPending());
    expectAt(frameNow(), 80, 120, kRed, "later frames draw it");
}

TEST_F(PictureLoadingTest, MaskedContentWaitsForItsMask) {
    // The hidden disc has a radius of 64 round (160, 120). One child is drawn only inside it and
    // the other, through NotEqual, only outside it.
    Image& disc = imageAt(*ui, "Mask", {160, 120}, {128, 128}, {1, 1, 1, 1}, "test/circle.png");
    disc.gameObject().addComponent<Mask>().setShowMaskGraphic(false);
    auto child = [&](const char* name, Vec2 size, Color color) -> Image& {
        Image& i = imageAt(disc.gameObject(), name, {0, 0}, size, color);
        // rectAt() anchors to the parent's bottom-left corner. Moving the anchors to the middle
        // makes the position {0, 0} mean the centre of the disc.
        i.gameObject().rectTransform()->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        return i;
    };
    child("Inside", {200, 200}, {0, 0, 1, 1});
    child("Outside", {300, 40}, {0, 1, 0, 1}).setStencilComparison(StencilComparison::NotEqual);

    PixelImage p = frameNow();
    // The point (160, 160) lies 40 above the centre, inside the disc but clear of the green band,
    // which spans y 100 to 140. The point (40, 120) lies 120 to the left, in the band and outside
    // the disc. Both must stay black, since drawing without the mask would flash content in the
    // wrong place.
    expectAt(p, 160, 160, kBlack, "content inside a mask still loading");
    expectAt(p, 40, 120, kBlack, "content outside a mask still loading");

    p = shot();
    expectAt(p, 160, 160, kBlue, "content inside the loaded mask");
    expectAt(p, 40, 120, kGreen, "content outside the loaded mask");
}

TEST_F(PictureLoadingTest, APictureFirstDrawnSmallIsDecodedAgainWhenDrawnLarge) {
    const char* plate = "art/scene/plate.png";  // 1024 px square: kept smaller when drawn small
    Image& image = imageAt(*ui, "Plate", {160, 120}, {24, 24}, {1, 1, 1, 1}, plate);
    // The capture makes sure the small version is really loaded before the size changes.
    shot();
    image.gameObject().rectTransform()->setSizeDelta({230, 230});
    const PixelImage grown = shot();

    // A new engine has no small copy to start from, so this capture is the reference for a picture
    // drawn large from the beginning.
    start(320, 240);
    scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
    imageAt(canvas(), "Plate", {160, 120}, {230, 230}, {1, 1, 1, 1}, plate);
    const PixelImage direct = shot();
    EXPECT_EQ(grown.differingShare(direct, 0), 0.0) << "drawn large, it looks as if it had never been small";
}

TEST_F(PictureLoadingTest, ABreathingPictureKeepsItsScaledCopies) {
    ASSERT_TRUE(painter().software());
    Image& image = imageAt(*ui, "Square", {160, 120}, {100, 100}, {1, 1, 1, 1}, "test/square.png");
    // Loads the picture and makes the copy for size 100 before counting starts, so only the two
    // breathing sizes count below.
    shot();
    const long before = painter().scaledCopiesMade();
    // Three breaths of two sizes and five frames draw the picture 30 times. Copies dropped between
    // breaths would bring the count to 6, and copies made per frame to 30.
    for (int breath = 0; breath < 3; ++breath)
        for (float size : {101.0f, 102.0f}) {
            image.gameObject().rectTransform()->setSizeDelta({size, size});
            for (int frame = 0; frame < 5; ++frame) frameNow();
        }
    EXPECT_EQ(painter().scaledCopiesMade() - before, 2) << "one copy per size, made once";
}

TEST_F(PictureLoadingTest, PicturesNotDrawnForAWhileAreReleasedAndCompleteWhenShownAgain) {
    graphics->setDrawEveryFrame(true);
    Image& image = imageAt(*ui, "Square", {80, 120}, {100, 100}, {1, 0, 0, 1}, "test/square.png");
    shot();
    const std::size_t shown = painter().textureBytes();
    // Without this the later comparison would say nothing, as an unsigned size cannot fall below
    // 0.
    ASSERT_GT(shown, 0u);
    image.gameObject().setActive(false);
    // The 64 extra frames leave slack, so the release may come a little after the limit and need
    // not fall on an exact frame.
    for (long frame = 0; frame < Painter::kReleaseFrames + 64; ++frame) engine->step();
    EXPECT_LT(painter().textureBytes(), shown);

    image.gameObject().setActive(true);
    engine->step();
    // Reads the pixels of the frame just stepped. A capture would wait for the picture by itself
    // and hide a frame that came out incomplete.
    expectAt(graphics->readPixels(), 80, 120, kRed, "the first frame it is shown again");
}

TEST_F(PictureLoadingTest, AHiddenScreenMakesRoomForTheNextAndIsCompleteWhenShownAgain) {
    // With no budget, hidden pictures go as soon as others arrive; the default keeps small ones.
    for (const std::size_t budget : {std::size_t{0}, Painter::kIdleBudget}) {
        // A new engine for each budget keeps pictures held in one round from affecting the next.
        start(320, 240);
        graphics->setDrawEveryFrame(true);
        scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
        painter().setIdleBudget(budget);
        Image& first = imageAt(canvas(), "First", {80, 120}, {100, 100}, {1, 0, 0, 1}, "test/square.png");
        shot();
        first.gameObject().setActive(false);
        // The second picture arrives while the first is hidden, which is the moment a budget of 0
        // lets the first go.
        Image& next = imageAt(canvas(), "Next", {240, 120}, {100, 100}, {1, 1, 1, 1}, "test/quadrants.png");
        shot();
        next.gameObject().setActive(false);
        first.gameObject().setActive(true);
        frameNow();
        // After the frame above, a reload is under way only if the picture had been released. With
        // the default budget it was still held and nothing needs loading.
        EXPECT_EQ(painter().reloadingPictures(), budget == 0) << "released for the next screen, budget " << budget;
        engine->step();
        expectAt(graphics->readPixels(), 80, 120, kRed, "the first frame it is shown again");
    }
}

}  // namespace
