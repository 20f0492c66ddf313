#pragma once
// The fonts of labels (drawing code only): Andika in four faces (regular, bold, italic,
// bold italic), opened once per face and pixel size, with glyph metrics cached so that
// laying out text again allocates nothing. Fonts are looked up in the content folder's
// fonts/, then in the system's Andika folder, then DejaVu Sans as a last resort. One
// library serves the whole run; it needs no renderer, so text can be measured headless.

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

class FontLibrary {
public:
    static FontLibrary& shared();

    // The font of `face` at `pixelSize` (1..512), or nullptr when no font file can be read.
    TTF_Font* font(std::uint8_t face, int pixelSize);
    // Cached metrics of a glyph in that font (zeros for a missing one).
    const GlyphMetrics& glyph(TTF_Font* font, char32_t code);
    int kerning(TTF_Font* font, char32_t previous, char32_t code) const;

    // The file used for a face (empty if none was found).
    std::filesystem::path fileFor(std::uint8_t face);

private:
    FontLibrary();
    std::map<int, FontPtr> fonts_;  // key: face * 1024 + size
    std::map<std::uint8_t, std::filesystem::path> files_;
    std::unordered_map<const TTF_Font*, std::unordered_map<char32_t, GlyphMetrics>> metrics_;
    bool ready_ = false;
    bool warned_ = false;
};

}  // namespace platform
