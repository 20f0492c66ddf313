#pragma once
// Glyph pictures of one renderer, packed into atlas pages (drawing code only): pages of
// 512 pixels square (1024 for a glyph larger than that). A glyph is rendered once per face and
// pixel size, white with its coverage in alpha, so labels tint it with vertex colours;
// only its ink is kept (with its place in the cell SDL_ttf renders); later frames only
// look it up.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/render/SdlHandles.h"

namespace platform {

struct AtlasGlyph {
    SDL_Texture* page = nullptr;  // nullptr: nothing to draw (space, missing glyph)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int x = 0, y = 0;           // of the ink in the cell SDL_ttf renders, device pixels (y down)
    int width = 0, height = 0;  // of the ink
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer), id_(++lastId_) {}
    // Distinct for every atlas of the run (labels keep vertices for one atlas).
    long id() const { return id_; }
    const AtlasGlyph& glyph(std::uint8_t face, int pixelSize, char32_t code);
    std::size_t pageCount() const { return pages_.size(); }
    // Bytes of the pages' pixels.
    std::size_t bytes() const;

private:
    bool place(int w, int h, int& x, int& y);
    static constexpr int kSmallPageSize = 512;
    static constexpr int kPageSize = 1024;
    SDL_Renderer* renderer_;
    long id_;
    static inline long lastId_ = 0;
    std::vector<TexturePtr> pages_;
    int pageSize_ = 0;  // of the last page, the one being filled
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace platform
