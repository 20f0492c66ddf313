#include "platform/render/GlyphAtlas.h"

#include "platform/Log.h"
#include "platform/render/FontLibrary.h"

namespace platform {

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w > kPageSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h > kPageSize) {
        TexturePtr page(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize));
        if (!page) {
            Log::Error(std::string("cannot make a glyph page: ") + SDL_GetError());
            return false;
        }
        // Start transparent: pages are sampled with filtering across glyph edges.
        std::vector<Uint32> clear(std::size_t(kPageSize) * kPageSize, 0x00FFFFFFu);
        SDL_UpdateTexture(page.get(), nullptr, clear.data(), kPageSize * 4);
        SDL_SetTextureBlendMode(page.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(page.get(), SDL_ScaleModeLinear);
        pages_.push_back(std::move(page));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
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
        SurfacePtr s(rendered ? SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
        int x = 0, y = 0;
        if (s && place(s->w, s->h, x, y)) {
            const SDL_Rect r{x, y, s->w, s->h};
            SDL_UpdateTexture(pages_.back().get(), &r, s->pixels, s->pitch);
            g.page = pages_.back().get();
            g.u0 = float(x) / kPageSize;
            g.v0 = float(y) / kPageSize;
            g.u1 = float(x + s->w) / kPageSize;
            g.v1 = float(y + s->h) / kPageSize;
            g.width = s->w;
            g.height = s->h;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace platform
