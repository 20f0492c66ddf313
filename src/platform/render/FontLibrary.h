#pragma once
// The fonts of labels (drawing code only): Andika in four faces (regular, bold, italic,
// bold italic), each opened once and set to the pixel size asked for, with line and
// glyph metrics cached per face and size so that laying out text again allocates
// nothing. Fonts are looked up in the content folder's fonts/, then in the system's
// Andika folder, then DejaVu Sans as a last resort. One library serves the whole run; it
// needs no renderer, so text can be measured headless.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <unordered_map>

#include <SDL_ttf.h>

#include "platform/render/SdlHandles.h"

namespace platform {

struct GlyphMetrics {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
};

struct LineMetrics {
    int height = 0;    // ascent to descent
    int lineSkip = 0;  // from one baseline to the next
};

class FontLibrary {
public:
    static FontLibrary& shared();

    // The font of `face` set to `pixelSize` (1..512), or nullptr when no font file can be
    // read. A face has one font: it keeps that size until another size of the face is
    // asked for, so use it before asking again.
    TTF_Font* font(std::uint8_t face, int pixelSize);
    // Cached metrics of the face at that size (zeros without a font).
    const LineMetrics& line(std::uint8_t face, int pixelSize);
    // Cached metrics of a glyph (zeros for a missing one).
    const GlyphMetrics& glyph(std::uint8_t face, int pixelSize, char32_t code);
    int kerning(std::uint8_t face, int pixelSize, char32_t previous, char32_t code);

    // The file used for a face (empty if none was found).
    std::filesystem::path fileFor(std::uint8_t face);

private:
    FontLibrary();
    struct Face {
        FontPtr font;
        int size = 0;  // the size it is set to
        bool opened = false;
    };
    std::array<Face, 4> faces_;
    std::map<std::uint8_t, std::filesystem::path> files_;
    std::unordered_map<std::uint64_t, GlyphMetrics> glyphs_;  // key: face, size, code
    std::unordered_map<int, LineMetrics> lines_;              // key: face * 1024 + size
    bool ready_ = false;
    bool warned_ = false;
};

}  // namespace platform
