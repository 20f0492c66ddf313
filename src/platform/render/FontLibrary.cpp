/*
 * Opens label fonts on first use and answers size, glyph and kerning queries from them through
 * SDL_ttf. Line and glyph metrics are looked up in the caches first; only a miss goes to font(),
 * which may resize the one font its face has. Failures are kept as well: a face that could not be
 * opened stays without a font for the run, and its metrics stay zero.
 */
#include "platform/render/FontLibrary.h"

#include <array>

#include "platform/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace fs = std::filesystem;

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    ready_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("cannot start the font library: ") + TTF_GetError());
}

fs::path FontLibrary::fileFor(std::uint8_t face) {
    if (auto it = files_.find(face); it != files_.end()) return it->second;
    static constexpr std::array<const char*, 4> kNames = {"Andika-Regular.ttf", "Andika-Bold.ttf", "Andika-Italic.ttf",
                                                          "Andika-BoldItalic.ttf"};
    const char* name = kNames[face & 3];
    std::vector<fs::path> candidates;
    // Without a running engine only the system folders are searched, and that result is then kept
    // for the face.
    if (const Engine* e = Engine::currentOrNull())
        candidates.push_back(e->options().contentDir.empty() ? AssetStore::defaultContentRoot() / "fonts" / name
                                                             : e->options().contentDir / "fonts" / name);
    candidates.push_back(fs::path("/usr/share/fonts/truetype/andika") / name);
    candidates.push_back(fs::path("/usr/share/fonts/truetype/andika") / kNames[0]);
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    fs::path found;
    for (const fs::path& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(c, ec)) {
            found = c;
            break;
        }
    }
    if (found.empty() && !warned_) {
        warned_ = true;
        Log::Error("no font found for labels (install fonts-sil-andika)");
    }
    // An empty path is stored too, so a failed search is not repeated for this face.
    files_[face] = found;
    return found;
}

TTF_Font* FontLibrary::font(std::uint8_t face, int pixelSize) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    Face& f = faces_[face & 3];
    if (!f.opened) {
        // Set before the attempt, so that a failed open is neither retried nor logged again on
        // later calls.
        f.opened = true;
        const fs::path file = fileFor(face);
        f.font.reset(file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize));
        if (!f.font && !file.empty()) Log::Error("cannot open font " + file.string() + ": " + TTF_GetError());
        if (f.font) TTF_SetFontHinting(f.font.get(), TTF_HINTING_LIGHT);
        f.size = pixelSize;
    }
    // The size is changed in place: a pointer handed out earlier for this face now measures and
    // renders at the new size too.
    if (f.font && f.size != pixelSize) {
        if (TTF_SetFontSize(f.font.get(), pixelSize) != 0) {
            Log::Error(std::string("cannot size a font: ") + TTF_GetError());
            return nullptr;
        }
        f.size = pixelSize;
    }
    return f.font.get();
}

const LineMetrics& FontLibrary::line(std::uint8_t face, int pixelSize) {
    // Sizes stop at 512, below the step of 1024 between faces, so keys cannot collide: face 2 at
    // size 40 gives 2088.
    const int key = (face & 3) * 1024 + std::clamp(pixelSize, 1, 512);
    if (auto it = lines_.find(key); it != lines_.end()) return it->second;
    LineMetrics m;
    if (TTF_Font* f = font(face, pixelSize)) m = {TTF_FontHeight(f), TTF_FontLineSkip(f)};
    // Entries are not erased and an unordered_map keeps its elements in place when it rehashes, so
    // the returned reference stays valid.
    return lines_.emplace(key, m).first->second;
}

const GlyphMetrics& FontLibrary::glyph(std::uint8_t face, int pixelSize, char32_t code) {
    // The code takes the low 32 bits, the size bits 32 to 41 (512 needs ten bits) and the face the
    // bits from 42 up.
    const std::uint64_t key =
        (std::uint64_t(face & 3) << 42) | (std::uint64_t(std::clamp(pixelSize, 1, 512)) << 32) | code;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphMetrics m;
    TTF_Font* f = font(face, pixelSize);
    if (!f || TTF_GlyphMetrics32(f, code, &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance) != 0) m = {};
    return glyphs_.emplace(key, m).first->second;
}

int FontLibrary::kerning(std::uint8_t face, int pixelSize, char32_t previous, char32_t code) {
    if (!previous) return 0;
    TTF_Font* f = font(face, pixelSize);
    return f ? TTF_GetFontKerningSizeGlyphs32(f, previous, code) : 0;
}

}  // namespace platform
