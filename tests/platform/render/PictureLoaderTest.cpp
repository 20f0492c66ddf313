// Background picture decoding: sizes and pixels of a decoded picture at each size step
// (edges kept clean by the alpha-weighted average), where a picture shows and where it is
// opaque, silhouettes, unreadable files, and jobs that outgrow the budget of pictures
// waiting to be taken.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/render/PictureLoader.h"
#include "platform/render/PixelImage.h"
#include "platform/render/SdlHandles.h"

namespace {
using namespace platform;
namespace fs = std::filesystem;

const fs::path kContent = NOMVALE_CONTENT_DIR;

// The ARGB8888 pixel at (x, y), rows from the top.
Rgba8 pixelOf(const SDL_Surface& s, int x, int y) {
    // The pitch counts bytes and may include padding past the last pixel, so a row starts at y *
    // (pitch / 4) pixels, not y * w. The cast and the shifts hold only for a 32-bit ARGB8888
    // surface, where alpha sits in the top byte; other formats must be converted first.
    const Uint32 p = static_cast<const Uint32*>(s.pixels)[std::size_t(y) * (std::size_t(s.pitch) / 4) + std::size_t(x)];
    return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
}

std::string str(Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Gives each test a scratch folder and a way to write a picture from a function of its pixel
// coordinates. gtest builds a new fixture per test and runs TearDown even after a failed ASSERT,
// so files do not leak from one test into the next.
class PictureLoaderTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir_); }
    // A PNG of `width` x `height` written from `pixel(x, y)`.
    template <class F>
    fs::path picture(const char* name, int width, int height, F pixel) {
        // The check below is an EXPECT because ASSERT macros return without a value and cannot be
        // used in a function that returns a path. After a failed save the path is still returned,
        // and the caller's own check on the decoded surface then stops the test.
        PixelImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.set(x, y, pixel(x, y));
        std::string error;
        EXPECT_TRUE(image.savePng(dir_ / name, error)) << error;
        return dir_ / name;
    }
    // The process id keeps test processes running at the same time out of each other's folder.
    // Tests that write with IMG_SavePNG or a stream create the folder themselves first, since
    // neither of those makes missing directories.
    fs::path dir_ = fs::temp_directory_path() / ("nomvale-picture-test-" + std::to_string(::getpid()));
};

TEST_F(PictureLoaderTest, EachSizeStepKeepsTheColoursOfThePicture) {
    // Red, green, blue and yellow quadrants (rows from the top), stored with alpha, without
    // it and with a palette.
    SurfacePtr rgba(IMG_Load((kContent / "test/quadrants.png").c_str()));
    ASSERT_NE(rgba, nullptr);
    // Converting to RGB24 drops the alpha channel, so saving this surface gives the variant stored
    // without alpha.
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_RGB24, 0));
    SurfacePtr indexed(SDL_CreateRGBSurfaceWithFormat(0, rgba->w, rgba->h, 8, SDL_PIXELFORMAT_INDEX8));
    ASSERT_TRUE(rgb && indexed);
    // The order matches the index formula below: the right half adds 1 and the lower half adds 2,
    // so 0 is red at top left, 1 green at top right, 2 blue at bottom left and 3 yellow at bottom
    // right. Reordering either one alone would break the expected corners.
    const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 4);
    for (int y = 0; y < indexed->h; ++y)
        for (int x = 0; x < indexed->w; ++x)
            static_cast<Uint8*>(indexed->pixels)[y * indexed->pitch + x] =
                Uint8((x >= indexed->w / 2 ? 1 : 0) + (y >= indexed->h / 2 ? 2 : 0));
    fs::create_directories(dir_);
    ASSERT_EQ(IMG_SavePNG(rgb.get(), (dir_ / "rgb.png").c_str()), 0) << IMG_GetError();
    ASSERT_EQ(IMG_SavePNG(indexed.get(), (dir_ / "indexed.png").c_str()), 0) << IMG_GetError();
    // Four levels halve the picture, and the steps between take 7/8, 6/8 and 5/8 of the size
    // before them. From 64 pixels, level 3 gives 64 * 5/8 = 40, level 4 gives 32, level 5 gives 32
    // * 7/8 = 28 and level 8 gives 16.
    const struct {
        int level;
        int size;
    } cases[] = {{0, 64}, {1, 56}, {2, 48}, {3, 40}, {4, 32}, {5, 28}, {8, 16}};
    for (const fs::path& file : {kContent / "test/quadrants.png", dir_ / "rgb.png", dir_ / "indexed.png"})
        for (const auto& c : cases) {
            SCOPED_TRACE(file.filename().string() + " level " + std::to_string(c.level));
            const DecodedPicture p = PictureLoader::decode({file, c.level, false});
            ASSERT_NE(p.surface, nullptr) << p.error;
            EXPECT_EQ(p.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
            EXPECT_EQ(p.surface->w, c.size);
            EXPECT_EQ(p.surface->h, c.size);
            // This must hold for the file with an alpha channel too, so opacity has to come from
            // the pixel values and not from the stored format.
            EXPECT_TRUE(p.opaque);
            // q and f land near the middle of the quadrants, away from the borders where colours
            // may mix. At size 28 they are 7 and 20 with the border at 14, so the averaged pixels
            // come from one flat colour and can be compared exactly.
            const int q = c.size / 4, f = c.size - 1 - q;
            EXPECT_EQ(pixelOf(*p.surface, q, q), (Rgba8{255, 0, 0, 255}));
            EXPECT_EQ(pixelOf(*p.surface, f, q), (Rgba8{0, 255, 0, 255}));
            EXPECT_EQ(pixelOf(*p.surface, q, f), (Rgba8{0, 0, 255, 255}));
            EXPECT_EQ(pixelOf(*p.surface, f, f), (Rgba8{255, 255, 0, 255}));
        }
}

TEST_F(PictureLoaderTest, APictureTellsWhereItShowsAndWhereItIsOpaque) {
    // 40 x 30 pictures (rows from the top); visible and solid are in the decoded pixels.
    auto in = [](int x, int y, SDL_Rect r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
    // The alpha of 40 makes a pixel that shows without being opaque, which is what separates the
    // two rectangles under test.
    const Rgba8 solid{10, 200, 30, 255}, faint{10, 200, 30, 40}, none{0, 0, 0, 0};
    // `visible` bounds the pixels with any alpha, and `opaque` is the largest rectangle by area
    // holding only alpha 255. In the wavy case the tops reach down to row 12 + 4 = 16, leaving 40
    // x 14 = 560 pixels, while a single column gives at most 18. In the column case 6 x 30 = 180
    // beats the band's 40 x 3 = 120.
    const struct Case {
        const char* name;
        std::function<Rgba8(int, int)> pixel;
        SDL_Rect visible, opaque;
    } cases[] = {
        {"opaque throughout", [&](int, int) { return solid; }, {0, 0, 40, 30}, {0, 0, 40, 30}},
        {"transparent margins round a faint rim and an opaque middle",
         [&](int x, int y) {
             // The opaque middle lies inside the rim's rectangle, so it has to be tested first;
             // the other way round the whole area would come out faint.
             return in(x, y, {8, 6, 20, 12}) ? solid : in(x, y, {5, 4, 27, 18}) ? faint : none;
         },
         {5, 4, 27, 18},
         {8, 6, 20, 12}},
        {"a wavy top over an opaque band: the band, wider than any column is tall",
         [&](int x, int y) { return y >= 12 + (x % 5) ? solid
                                    : y >= 10         ? faint
                                                      : none; },
         {0, 10, 40, 20},
         {0, 16, 40, 14}},
        {"an opaque column taller than a wide band is long",
         [&](int x, int y) { return (x >= 30 && x < 36) || y >= 27 ? solid : none; },
         {0, 0, 40, 30},
         {30, 0, 6, 30}},
        {"nothing seen", [&](int, int) { return none; }, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, each overwriting the last. That works because decode()
        // hands back its result directly, so the file has been read before the next case writes
        // it.
        const DecodedPicture p = PictureLoader::decode({picture("alpha.png", 40, 30, c.pixel), 0, false});
        ASSERT_NE(p.surface, nullptr) << p.error;
        auto text = [](SDL_Rect r) {
            return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                   std::to_string(r.h);
        };
        // SDL_Rect has no equality operator, and comparing text also makes a failure print both
        // rectangles in readable form.
        EXPECT_EQ(text(p.visible), text(c.visible));
        EXPECT_EQ(text(p.solid), text(c.opaque));
        // The flag must agree with the rectangle: only one covering the full 40 x 30 counts as
        // opaque throughout. A picture with nothing to see has an empty rectangle and is therefore
        // not opaque.
        EXPECT_EQ(p.opaque, c.opaque.w == 40 && c.opaque.h == 30);
    }
    // A shrunk picture is measured in its own pixels: the opaque middle at half size.
    const DecodedPicture half = PictureLoader::decode({picture("half.png", 40, 30,
                                                               [&](int x, int y) {
                                                                   return in(x, y, {8, 6, 20, 12}) ? solid : none;
                                                               }),
                                                       4, false});
    // Level 4 halves {8, 6, 20, 12} to {4, 3, 10, 6}. The rectangle's edges are all even, so no
    // shrunk pixel mixes opaque and transparent ones and the expected values are exact.
    ASSERT_NE(half.surface, nullptr) << half.error;
    EXPECT_EQ(half.solid.x, 4);
    EXPECT_EQ(half.solid.y, 3);
    EXPECT_EQ(half.solid.w, 10);
    EXPECT_EQ(half.solid.h, 6);
}

// A plain average of the colours would give a red of about 128, a dark fringe round cut-out
// pictures. Weighting by alpha leaves the two transparent pixels without influence, so red stays
// 255 while alpha alone drops.
TEST_F(PictureLoaderTest, TransparentPixelsDoNotDarkenAShrunkPicture) {
    // Opaque red beside transparent black: the half-size pixel is half-transparent red.
    const fs::path file = picture("edge.png", 2, 2, [](int x, int) {
        return x == 0 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 0, 0};
    });
    const DecodedPicture p = PictureLoader::decode({file, 4, false});
    ASSERT_NE(p.surface, nullptr) << p.error;
    // With a width of 1 the pixel read below covers both columns, the red one and the transparent
    // one.
    ASSERT_EQ(p.surface->w, 1);
    const Rgba8 c = pixelOf(*p.surface, 0, 0);
    EXPECT_EQ(c.r, 255) << str(c);
    EXPECT_EQ(c.g, 0) << str(c);
    // The mean alpha is (255 + 0 + 255 + 0) / 4 = 127.5, so rounding either way has to pass.
    EXPECT_NEAR(c.a, 128, 1) << str(c);
}

TEST_F(PictureLoaderTest, SilhouetteIsWhiteWithThePicturesAlpha) {
    // The four pixels carry alpha 0, 85, 170 and 255, covering both ends and two partial steps.
    // Their colour is far from white, so any of it left in the result would show.
    const fs::path file = picture("shape.png", 4, 1, [](int x, int) {
        return Rgba8{40, 80, 120, std::uint8_t(x * 85)};
    });
    const DecodedPicture p = PictureLoader::decode({file, 0, true});
    ASSERT_NE(p.surface, nullptr) << p.error;
    // White is expected even in the pixel with alpha 0, so a silhouette holds no trace of the
    // original colour anywhere.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelOf(*p.surface, x, 0), (Rgba8{255, 255, 255, std::uint8_t(x * 85)})) << x;
}

// SDL_image serves as the reference: the same file is read once through IMG_Load and once through
// the loader, and the two are compared pixel by pixel at level 0, where nothing is shrunk.
TEST_F(PictureLoaderTest, FullSizePicturesHaveThePixelsSdlImageReads) {
    // A palette with a transparent entry, beside the content's palette, colour and alpha files.
    SurfacePtr keyed(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 8, SDL_PIXELFORMAT_INDEX8));
    ASSERT_TRUE(keyed);
    const SDL_Color colours[] = {{10, 20, 30, 255}, {200, 100, 50, 255}, {0, 0, 0, 255}};
    SDL_SetPaletteColors(keyed->format->palette, colours, 0, 3);
    for (int y = 0; y < keyed->h; ++y)
        for (int x = 0; x < keyed->w; ++x)
            static_cast<Uint8*>(keyed->pixels)[y * keyed->pitch + x] = Uint8((x + y) % 3);
    // On a palette surface the key is an index, here entry 2, which (x + y) % 3 gives to every
    // third pixel along a row. It must be set before saving, or the file would hold no transparent
    // entry.
    SDL_SetColorKey(keyed.get(), SDL_TRUE, 2);
    fs::create_directories(dir_);
    ASSERT_EQ(IMG_SavePNG(keyed.get(), (dir_ / "keyed.png").c_str()), 0) << IMG_GetError();
    for (const fs::path& file :
         {dir_ / "keyed.png", kContent / "art/scene/sparkle.png", kContent / "art/scene/ripple.png",
          kContent / "art/scene/story1_bg.png", kContent / "test/marble.png"}) {
        SCOPED_TRACE(file.filename().string());
        SurfacePtr read(IMG_Load(file.c_str()));
        ASSERT_NE(read, nullptr);
        // pixelOf() reads only 32-bit ARGB, so the reference is brought to that format whatever
        // the file stores. The conversion also turns keyed or palette transparency into alpha.
        SurfacePtr want(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        const DecodedPicture p = PictureLoader::decode({file, 0, false});
        ASSERT_NE(p.surface, nullptr) << p.error;
        ASSERT_EQ(p.surface->w, want->w);
        ASSERT_EQ(p.surface->h, want->h);
        // Differences are counted and checked once, so a broken decoder gives one failure per file
        // instead of one per pixel.
        int differing = 0;
        for (int y = 0; y < want->h; ++y)
            for (int x = 0; x < want->w; ++x) {
                const Rgba8 a = pixelOf(*p.surface, x, y), b = pixelOf(*want, x, y);
                // Where nothing shows, the colour does not matter.
                if (a.a != b.a || (a.a > 0 && !(a == b))) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(PictureLoaderTest, UnreadableFilesGiveTheReasonAndNoPicture) {
    fs::create_directories(dir_);
    { std::ofstream(dir_ / "text.png") << "not a picture"; }
    {
        // A PNG cut short in its pixels.
        std::ifstream whole(kContent / "test/marble.png", std::ios::binary);
        // The extra parentheses round the first argument are needed: without them the line would
        // declare a function named bytes.
        const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        // The first half keeps the PNG signature and header, so the file opens as a picture and
        // fails only further in. The temporary stream closes at the end of the statement, which
        // puts the bytes on disk before decode() reads them.
        std::ofstream(dir_ / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    for (const fs::path& file : {dir_ / "missing.png", dir_ / "text.png", dir_ / "cut.png"}) {
        const DecodedPicture p = PictureLoader::decode({file, 0, false});
        EXPECT_EQ(p.surface, nullptr);
        // The full path must appear in the message, so that a log line tells which picture failed.
        EXPECT_NE(p.error.find(file.string()), std::string::npos) << p.error;
    }
}

TEST_F(PictureLoaderTest, JobsBeyondTheWaitingBudgetFinishOnceOthersAreTaken) {
    // Three full-screen pictures hold more than the budget while nobody takes them.
    const fs::path big = kContent / "art/scene/home_bg.png";
    PictureLoader loader(2);
    std::set<std::uint64_t> asked;
    for (int i = 0; i < 3; ++i) asked.insert(loader.request({big, 0, false}));
    asked.insert(loader.request({dir_ / "missing.png", 0, false}));
    // This holds however fast the jobs run, because a finished picture still counts as pending
    // until it is taken.
    EXPECT_EQ(loader.pending(), 4u);
    std::set<std::uint64_t> got;
    while (loader.pending() > 0) {
        // Waiting and taking must alternate. Pictures nobody has taken use up the budget and hold
        // other jobs back, so the inner loop empties the finished ones before waiting again.
        loader.waitFinished();
        while (auto p = loader.takeFinished()) {
            // A result carries either a surface or an error, not both and not neither. The missing
            // file takes the error side and still counts as a finished job.
            EXPECT_EQ(p->surface == nullptr, !p->error.empty());
            got.insert(p->id);
        }
    }
    EXPECT_EQ(got, asked);
    // With nothing left, taking returns an empty optional at once and does not block.
    EXPECT_FALSE(loader.takeFinished().has_value());
}

}  // namespace
