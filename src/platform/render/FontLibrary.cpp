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
    files_[face] = found;
    return found;
}

TTF_Font* FontLibrary::font(std::uint8_t face, int pixelSize) {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    face &= 3;
    const int key = face * 1024 + pixelSize;
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    const fs::path file = fileFor(face);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!f && !file.empty()) Log::Error("cannot open font " + file.string() + ": " + TTF_GetError());
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = FontPtr(f);
    return f;
}

const GlyphMetrics& FontLibrary::glyph(TTF_Font* font, char32_t code) {
    auto& table = metrics_[font];
    if (auto it = table.find(code); it != table.end()) return it->second;
    GlyphMetrics m;
    if (!font || TTF_GlyphMetrics32(font, code, &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance) != 0) m = {};
    return table.emplace(code, m).first->second;
}

int FontLibrary::kerning(TTF_Font* font, char32_t previous, char32_t code) const {
    if (!font || !previous) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, previous, code);
}

}  // namespace platform
