/*
 * Renders glyphs through FontLibrary on first request, crops them to their ink and packs them into
 * textures in rows, called shelves. On a miss glyph() renders and crops the picture, copies it
 * into a bordered cell, asks place() for a spot and uploads the cell there. The shelf position and
 * page size describe the last page only: earlier pages are not filled further, but stay alive
 * because cached glyphs point at their textures. A glyph that could not be rendered or placed is
 * cached with a null page, so it is not tried again.
 */
#include "platform/render/GlyphAtlas.h"

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"

namespace platform {
namespace {

// The smallest rectangle holding every pixel of a 32-bit surface with some alpha (empty
// for none).
SDL_Rect inkOf(const SDL_Surface& s) {
    const Uint32 alpha = s.format->Amask;
    // The bounds start inverted, so a surface without ink ends with x1 < x0 and gives the empty
    // rectangle.
    int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
    for (int y = 0; y < s.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const char*>(s.pixels) + std::size_t(y) * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if (row[x] & alpha) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    return x1 < x0 ? SDL_Rect{} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

std::size_t GlyphAtlas::bytes() const {
    std::size_t total = 0;
    for (const TexturePtr& page : pages_) {
        int w = 0, h = 0;
        SDL_QueryTexture(page.get(), nullptr, nullptr, &w, &h);
        total += std::size_t(w) * std::size_t(h) * 4;
    }
    return total;
}

// Finds a spot by filling shelves from left to right. On a 512 page with shelfX_ at 500 and
// shelfHeight_ at 30, a cell 20 wide starts a new shelf 30 pixels lower, at x = 0.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w > pageSize_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // The width is tested as well, because a cell wider than a small page does not fit even on a
    // fresh shelf.
    if (pages_.empty() || shelfY_ + h > pageSize_ || w > pageSize_) {
        // Pages are small: the atlas grows a quarter of a large page at a time. Pages are
        // not cleared: only cells are sampled, and each cell brings its own transparent border.
        const int size = w <= kSmallPageSize && h <= kSmallPageSize ? kSmallPageSize : kPageSize;
        TexturePtr page(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size));
        if (!page) {
            Log::Error(std::string("cannot make a glyph page: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(page.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(page.get(), SDL_ScaleModeLinear);
        pages_.push_back(std::move(page));
        pageSize_ = size;
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const AtlasGlyph& GlyphAtlas::glyph(std::uint8_t face, int pixelSize, char32_t code) {
    const std::uint64_t key = (std::uint64_t(face) << 48) | (std::uint64_t(pixelSize) << 32) | code;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    TTF_Font* font = FontLibrary::shared().font(face, pixelSize);
    if (font && code != U' ' && code != U'\t' && code != U'\n' && TTF_GlyphIsProvided32(font, code)) {
        SurfacePtr rendered(TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255}));
        const SDL_Rect ink = rendered ? inkOf(*rendered) : SDL_Rect{};
        // The cell: the glyph's ink inside a one-pixel border of transparent white, which
        // filtering across the ink's edges samples (as it did the rendered picture's).
        SurfacePtr cell(ink.w > 0
                            ? SDL_CreateRGBSurfaceWithFormat(0, ink.w + 2, ink.h + 2, 32, SDL_PIXELFORMAT_ARGB8888)
                            : nullptr);
        if (cell) {
            SDL_FillRect(cell.get(), nullptr, 0x00FFFFFFu);
            // With blending off, the blit copies colour and coverage unchanged instead of mixing
            // them with the fill.
            SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_NONE);
            SDL_Rect inner{1, 1, ink.w, ink.h};
            if (SDL_BlitSurface(rendered.get(), &ink, cell.get(), &inner) != 0) cell.reset();
        }
        int x = 0, y = 0;
        if (cell && place(cell->w, cell->h, x, y)) {
            const SDL_Rect r{x, y, cell->w, cell->h};
            // place() may have just added a page, so the last page is looked up only after it
            // returns.
            SDL_UpdateTexture(pages_.back().get(), &r, cell->pixels, cell->pitch);
            g.page = pages_.back().get();
            const auto page = float(pageSize_);
            // The coordinates span the ink without its border: ink 10 wide in a cell at x = 100 on
            // a 512 page runs from 101/512 to 111/512.
            g.u0 = float(x + 1) / page;
            g.v0 = float(y + 1) / page;
            g.u1 = float(x + 1 + ink.w) / page;
            g.v1 = float(y + 1 + ink.h) / page;
            g.x = ink.x;
            g.y = ink.y;
            g.width = ink.w;
            g.height = ink.h;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace platform
