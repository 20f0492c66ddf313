// One font per face serves every size: sizes asked in any order measure, kern and render
// exactly as a font opened at that size.

#include <cstring>

#include <gtest/gtest.h>

#include "platform/render/FontLibrary.h"
#include "platform/render/RichText.h"
#include "platform/render/SdlHandles.h"

namespace {
using namespace platform;

// The glyph's picture as SDL_ttf renders it, as bytes (empty when it cannot).
std::vector<unsigned char> picture(TTF_Font* font, char32_t code) {
    SurfacePtr s(TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255}));
    if (!s) return {};
    std::vector<unsigned char> bytes;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + std::size_t(y) * s->pitch;
        bytes.insert(bytes.end(), row, row + std::size_t(s->w) * 4);
    }
    bytes.push_back(static_cast<unsigned char>(s->w));
    return bytes;
}

TEST(FontLibraryTest, SizesOfOneFaceInAnyOrderMatchAFontOpenedAtThatSize) {
    FontLibrary& lib = FontLibrary::shared();
    ASSERT_NE(lib.font(kRegular, 20), nullptr);
    struct Ask {
        std::uint8_t face;
        int size;
    };
    // Back and forth between sizes and faces, as labels of a screen ask for them.
    const Ask asks[] = {{kRegular, 20}, {kRegular, 64}, {kBold, 64},   {kRegular, 20},
                        {kBold, 13},    {kRegular, 64}, {kItalic, 33}, {kRegular, 13}};
    const char32_t codes[] = {U'g', U'W', U'é', U'y'};
    for (const Ask& a : asks) {
        SCOPED_TRACE("face " + std::to_string(a.face) + " size " + std::to_string(a.size));
        FontPtr fresh(TTF_OpenFont(lib.fileFor(a.face).c_str(), a.size));
        ASSERT_TRUE(fresh);
        TTF_SetFontHinting(fresh.get(), TTF_HINTING_LIGHT);
        const LineMetrics& line = lib.line(a.face, a.size);
        EXPECT_EQ(line.height, TTF_FontHeight(fresh.get()));
        EXPECT_EQ(line.lineSkip, TTF_FontLineSkip(fresh.get()));
        for (char32_t c : codes) {
            GlyphMetrics want;
            TTF_GlyphMetrics32(fresh.get(), c, &want.minx, &want.maxx, &want.miny, &want.maxy, &want.advance);
            const GlyphMetrics& got = lib.glyph(a.face, a.size, c);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << "metrics of " << unsigned(c);
        }
        EXPECT_EQ(lib.kerning(a.face, a.size, U'A', U'V'), TTF_GetFontKerningSizeGlyphs32(fresh.get(), U'A', U'V'));
        for (char32_t c : codes)
            EXPECT_EQ(picture(lib.font(a.face, a.size), c), picture(fresh.get(), c)) << "picture of " << unsigned(c);
    }
}

}  // namespace
