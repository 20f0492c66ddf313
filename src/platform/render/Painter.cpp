#include "platform/render/Painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/assets/Sprite.h"
#include "platform/core/Log.h"
#include "platform/render/AlphaCoverage.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/SdlHandles.h"
#include "platform/render/WorldBounds.h"

namespace platform {

DeviceRect meet(DeviceRect a, DeviceRect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

DeviceRect unite(DeviceRect a, DeviceRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

namespace {

// Device textures of a sprite, kept in Sprite::drawData. They belong to one renderer:
// once the painter is gone the renderer frees them itself.
struct SpriteTextures {
    struct Variant {
        SDL_Texture* texture = nullptr;
        int level = 0;          // halvings of the texture against the file
        int pendingLevel = -1;  // the level being decoded, -1 for none
        bool failed = false;
        Painter::Coverage coverage;
        AlphaCoverage alpha;  // of silhouettes: where their alpha is full or nothing
    };
    // Software renderer only: the picture pre-scaled to sizes it keeps being drawn at (a
    // few, so that a breathing sprite keeps its copies as it grows and shrinks by a pixel).
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long lastUse = 0;
    };
    static constexpr int kScaledCopies = 8;
    std::weak_ptr<int> owner;
    Variant normal;
    Variant silhouette;
    Scaled scaled[kScaledCopies];
    // Sizes it was lately drawn at without a copy, and how many draws since (a picture
    // shown at a few sizes at once, like clouds of one picture, counts each).
    struct Asked {
        int w = 0, h = 0, draws = 0;
        long lastUse = 0;
    };
    Asked asked[4];
    long uses = 0;
    long lastAsked = 0;     // the painter's frame it was last asked for in
    bool released = false;  // its textures were released unused
    ~SpriteTextures() {
        if (owner.expired()) return;
        if (normal.texture) SDL_DestroyTexture(normal.texture);
        if (silhouette.texture) SDL_DestroyTexture(silhouette.texture);
        for (Scaled& c : scaled)
            if (c.texture) SDL_DestroyTexture(c.texture);
    }
    void release() {
        for (Variant* v : {&normal, &silhouette}) {
            if (v->texture) SDL_DestroyTexture(v->texture);
            v->texture = nullptr;
            v->level = 0;
            v->alpha = {};
        }
        dropScaled();
        released = true;
    }
    void dropScaled() {
        for (Scaled& c : scaled) {
            if (c.texture) SDL_DestroyTexture(c.texture);
            c = {};
        }
    }
    Scaled* scaledAt(int w, int h) {
        for (Scaled& c : scaled)
            if (c.texture && c.w == w && c.h == h) return &c;
        return nullptr;
    }
};

// The pixels a shape within these bounds may touch: a pixel more on every side for
// filtering and rounding.
DeviceRect touched(float x0, float y0, float x1, float y1) {
    if (!(x1 >= x0) || !(y1 >= y0) || x0 < -1e8f || y0 < -1e8f || x1 > 1e8f || y1 > 1e8f)
        return {-1000000, -1000000, 2000000, 2000000};
    const int ix = int(std::floor(x0)) - 1, iy = int(std::floor(y0)) - 1;
    return {ix, iy, int(std::ceil(x1)) + 1 - ix, int(std::ceil(y1)) + 1 - iy};
}

// The pixels wholly inside a rectangle.
DeviceRect inside(const SDL_FRect& r) {
    const int x0 = int(std::ceil(r.x)), y0 = int(std::ceil(r.y));
    const int x1 = int(std::floor(r.x + r.w)), y1 = int(std::floor(r.y + r.h));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels a parallelogram of corners bl, br, tl (and br + tl - bl) may touch.
DeviceRect touchedByCorners(Vec2 bl, Vec2 br, Vec2 tl) {
    const Vec2 tr = br + tl - bl;
    return touched(std::min({bl.x, br.x, tl.x, tr.x}), std::min({bl.y, br.y, tl.y, tr.y}),
                   std::max({bl.x, br.x, tl.x, tr.x}), std::max({bl.y, br.y, tl.y, tr.y}));
}

// Where the texture pixels [x0, x1) x [y0, y1) land when `src` is copied to `dst`
// (axis-aligned, mirrored by `flip`).
SDL_FRect mapped(float x0, float y0, float x1, float y1, const SDL_Rect& src, const SDL_FRect& dst, int flip) {
    const float kx = dst.w / float(std::max(src.w, 1)), ky = dst.h / float(std::max(src.h, 1));
    float a = (x0 - float(src.x)) * kx, b = (x1 - float(src.x)) * kx;
    float c = (y0 - float(src.y)) * ky, d = (y1 - float(src.y)) * ky;
    if (flip & SDL_FLIP_HORIZONTAL) {
        a = dst.w - a;
        b = dst.w - b;
        std::swap(a, b);
    }
    if (flip & SDL_FLIP_VERTICAL) {
        c = dst.h - c;
        d = dst.h - d;
        std::swap(c, d);
    }
    return {dst.x + a, dst.y + c, b - a, d - c};
}

// An axis-aligned copy of the part `from` (texture pixels) of a texture of `size` to
// `at`, mirrored by `flip`.
struct CopyPlace {
    SDL_Rect from;
    SDL_FRect at;
    int flip;
    SDL_Point size;
};

// A copy's bounds narrowed to the picture's parts not wholly transparent (filtering
// reaches a pixel further), and, when it is drawn opaque, a cover of its part of full alpha.
void narrowByCoverage(const Painter::Coverage& coverage, const CopyPlace& copy, bool drawnOpaque, DeviceRect& bounds,
                      DeviceRect& cover) {
    const auto& [from, at, flip, size] = copy;
    const DeviceRect& v = coverage.visible;
    if (v.empty()) {
        bounds = {};
        return;
    }
    const SDL_FRect seen =
        mapped(float(v.x - 1), float(v.y - 1), float(v.x + v.w + 1), float(v.y + v.h + 1), from, at, flip);
    bounds = meet(bounds, touched(seen.x, seen.y, seen.x + seen.w, seen.y + seen.h));
    const DeviceRect o = meet(coverage.solid, {from.x, from.y, from.w, from.h});
    if (!cover.empty() || o.empty() || !drawnOpaque) return;
    // Filtering mixes in the neighbouring texel, but for the texture's edges.
    const float x0 = float(o.x) + (o.x > 0 ? 1.0f : 0.0f), y0 = float(o.y) + (o.y > 0 ? 1.0f : 0.0f);
    const float x1 = float(o.x + o.w) - (o.x + o.w < size.x ? 1.0f : 0.0f);
    const float y1 = float(o.y + o.h) - (o.y + o.h < size.y ? 1.0f : 0.0f);
    if (x1 > x0 && y1 > y0) cover = meet(inside(mapped(x0, y0, x1, y1, from, at, flip)), inside(at));
}

// Draw kinds, in the hash of every recorded draw.
enum DrawKind : int { kClear = 1, kCopy, kGeometry, kQuad, kLayerClear, kLayerBlend };

SDL_Color toSdl(Color c) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): the value is in [0, 255], where this rounds
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color inked(Color c, Ink ink, bool shapeOnly) {
    switch (ink) {
        case Ink::Black:
            return {0, 0, 0, shapeOnly ? 1.0f : c.a};
        case Ink::White:
            return {1, 1, 1, shapeOnly ? 1.0f : c.a};
        case Ink::Normal:
            break;
    }
    return c;
}

// The device pixels (y down) a screen rectangle (y up) touches.
DeviceRect deviceRectOf(Rect r, int height) {
    DeviceRect d{int(std::floor(r.x)), int(std::floor(float(height) - (r.y + r.height))), 0, 0};
    d.w = int(std::ceil(r.x + r.width)) - d.x;
    d.h = int(std::ceil(float(height) - r.y)) - d.y;
    return d;
}

DeviceRect shifted(DeviceRect r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

long areaOf(const DeviceRect& r) { return long(r.w) * long(r.h); }

// Joins rectangles that overlap until none do, then the pair whose union grows least
// until at most `most` are left.
void separate(std::vector<DeviceRect>& rects, std::size_t most) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t a = 0; a < rects.size() && !joined; ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b)
                if (!meet(rects[a], rects[b]).empty()) {
                    rects[a] = unite(rects[a], rects[b]);
                    rects.erase(rects.begin() + long(b));
                    joined = true;
                    break;
                }
        if (joined || rects.size() <= most) continue;
        std::size_t bestA = 0, bestB = 1;
        long best = -1;
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b)
                if (const long c = areaOf(unite(rects[a], rects[b])) - areaOf(rects[a]) - areaOf(rects[b]);
                    best < 0 || c < best)
                    best = c, bestA = a, bestB = b;
        rects[bestA] = unite(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + long(bestB));
        joined = true;
    }
}

// The most rectangles one masked draw keeps apart.
constexpr std::size_t kMaskRects = 8;
// Layers by role: the mask drawn each time, its inverse, the content, what stays of the
// screen, and the mask kept between frames.
constexpr int kMaskLayer = 0, kInverseLayer = 1, kColourLayer = 2, kKeepLayer = 3, kKeptMaskLayer = 4;
// Masked draws of a frame whose layers its layers pass makes (each a layer of its own).
constexpr int kPrepared = 4;
// The picture of a frame's leading draws (after the prepared layers).
constexpr int kBackdropLayer = kKeptMaskLayer + 1 + kPrepared;

}  // namespace

// A 64-bit hash of the bytes of a draw's parameters (not for storage: it changes between
// runs with pointers).
class Painter::Hasher {
public:
    explicit Hasher(std::uint64_t seed) : h_(seed * 0x9E3779B97F4A7C15ull) {}
    template <class T>
    Hasher& add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        // NOLINTNEXTLINE(bugprone-sizeof-expression): a pointer's own bytes are what is hashed
        return bytes(&v, sizeof v);
    }
    template <class T>
    Hasher& all(std::span<const T> items) {
        return bytes(items.data(), items.size_bytes());
    }
    Hasher& bytes(const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (; n >= 8; b += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, b, 8);
            mix(w);
        }
        if (n) {
            std::uint64_t w = 0;
            std::memcpy(&w, b, n);
            mix(w ^ (std::uint64_t(n) << 56));
        }
        return *this;
    }
    std::uint64_t value() const { return h_ ^ (h_ >> 29); }

private:
    void mix(std::uint64_t w) {
        h_ ^= w * 0x87C37B91114253D5ull;
        h_ = std::rotl(h_, 27) * 5 + 0x52DCE729u;
    }
    std::uint64_t h_;
};

std::uint64_t hashBytes(std::uint64_t seed, const void* data, std::size_t size) {
    return Painter::Hasher(seed).bytes(data, size).value();
}

struct Painter::Layer {
    TexturePtr texture;
    int width = 0, height = 0;
    long lastUsed = 0;
};

struct Painter::Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<DeviceRect> savedClips;
    std::vector<int> runIndices;
    std::vector<DeviceRect> maskRects;  // of the masked draw in progress, apart
};

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path contentRoot)
    : renderer_(renderer),
      contentRoot_(std::move(contentRoot)),
      life_(std::make_shared<int>(0)),
      scratch_(std::make_unique<Scratch>()),
      atlas_(std::make_unique<GlyphAtlas>(renderer)),
      pictures_(std::make_unique<Pictures>()) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Painter::~Painter() {
    // Sprite textures outliving the painter leave their textures to the renderer.
    life_.reset();
    atlas_.reset();
}

void Painter::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    ++frame_;
    reloading_ = 0;
    pixelsDrawn_ = 0;
    drawCalls_ = 0;
    layerPixels_ = 0;
    maskLayerDraws_ = 0;
    keptMask_.lastHash = keptMask_.seenHash;
    keptMask_.seenHash = keptMask_.frameHash = 0;
    for (Prepared& p : prepared_) p.ready = false;
    if (frame_ % 32 == 0) releaseUnused();
    absorbPictures(false);
    beginPass();
}

void Painter::beginPass() {
    masked_ = 0;
    firstLayered_ = std::size_t(-1);
    clips_.clear();
    calls_.clear();
    clippedAway_ = false;
    ink_ = Ink::Normal;
    originX_ = originY_ = 0;
    setTarget(screenTarget_);
    applyClip();
}

void Painter::setLayersPass(bool on, std::span<const DeviceRect> regions) {
    layersPass_ = on;
    layersRegions_.assign(regions.begin(), regions.end());
}

bool Painter::wantsLayersPass() { return masked_ > 0 && blendModes().supported; }

void Painter::setFrameRegion(const DeviceRect* region) {
    regionOn_ = region != nullptr;
    if (region) region_ = *region;
    applyClip();
}

void Painter::setLimits(std::span<const DrawCall> expected, std::span<const DeviceRect> limits) {
    expected_ = expected;
    limits_ = limits;
}

void Painter::setTarget(SDL_Texture* target) {
    target_ = target;
    if (!probing_) SDL_SetRenderTarget(renderer_, target);
}

Painter::Hasher Painter::stateHash(int kind) const {
    Hasher h{std::uint64_t(kind)};
    const DeviceRect clip = clips_.empty() ? DeviceRect{-1, -1, -1, -1} : clips_.back();
    h.add(target_).add(originX_).add(originY_).add(clip).add(insideMask_).add(uploads_).add(width_).add(height_);
    return h;
}

bool Painter::record(std::uint64_t hash, DeviceRect bounds, DeviceRect cover, bool clippable) {
    if (insideMask_) {
        // Layer pixels, placed on the screen: what they may change there.
        bounds = meet({bounds.x + originX_, bounds.y + originY_, bounds.w, bounds.h}, maskRegion_);
        cover = {};
        if (bounds.empty()) return false;
    } else {
        const DeviceRect screen{0, 0, width_, height_};
        const DeviceRect clip = clips_.empty() ? screen : meet(clips_.back(), screen);
        bounds = meet(bounds, clip);
        cover = meet(cover, clip);
        if (bounds.empty()) return false;  // off the screen or clipped away: no draw
    }
    const std::size_t index = calls_.size();
    calls_.push_back({hash, bounds, cover});
    if (insideMask_ && index < firstLayered_) firstLayered_ = index;
    if (probing_ || (backdropPass_ && index >= backdrop_.count)) return false;
    if (index < backdropSkip_) return false;  // in the backdrop
    if (regionOn_ && meet(bounds, region_).empty()) return false;
    if (layersPass_ && !insideMask_) return false;
    const bool known = index < expected_.size() && index < limits_.size() && expected_[index].hash == hash;
    if (known && limits_[index].empty()) return false;
    if (!shapeOnly_ && insideMask_) layerPixels_ += long(bounds.w) * long(bounds.h);
    if (known && !insideMask_ && clippable) {
        const DeviceRect& l = limits_[index];
        const SDL_Rect r{l.x, l.y, l.w, l.h};
        SDL_RenderSetClipRect(renderer_, &r);
        limited_ = true;
    } else if (limited_) {
        applyClip();
    }
    ++drawCalls_;
    const DeviceRect filled = known && limited_           ? limits_[index]
                              : regionOn_ && !insideMask_ ? meet(bounds, region_)
                                                          : bounds;
    pixelsDrawn_ += long(filled.w) * filled.h;
    return true;
}

void Painter::clear(Color c) {
    const SDL_Color s = toSdl(c);
    if (!record(stateHash(kClear).add(s).value(), {0, 0, width_, height_}, {0, 0, width_, height_})) return;
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
    if (regionOn_ || limited_) {
        // A clear ignores the clip rectangle: the region is filled instead.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, nullptr);
    } else {
        SDL_RenderClear(renderer_);
    }
}

namespace {

// Pictures are kept at the size drawn, but not below this many pixels across.
constexpr float kMinReducedSize = 128;
constexpr int kMaxLevel = 16;
// A reduced texture drawn more than this much larger than it is gets a finer one.
constexpr float kUpgradeSlack = 1.2f;
// Upload time of finished pictures per frame.
constexpr double kUploadBudgetSeconds = 0.006;

// The smallest size step that still gives at least one texture pixel per screen pixel
// at `scale` (screen pixels per picture pixel).
int levelFor(const Sprite& sprite, float scale) {
    const auto largest = float(std::max(sprite.width, sprite.height));
    int level = 0;
    while (level < kMaxLevel) {
        const float next = PictureLoader::factorOf(level + 1);
        if (next < scale || largest * next < kMinReducedSize) break;
        ++level;
    }
    return level;
}

}  // namespace

struct Painter::Pictures {
    struct Request {
        std::weak_ptr<SpriteTextures> target;
        bool silhouette = false;
        int level = 0;
        std::string path;
    };
    struct Idle {
        long lastAsked = 0;
        std::size_t bytes = 0;
        std::shared_ptr<SpriteTextures> data;
    };
    PictureLoader loader;
    std::unordered_map<std::uint64_t, Request> requests;
    std::vector<std::weak_ptr<SpriteTextures>> live;  // every sprite with textures of this painter
    std::vector<Idle> idle;                           // releaseIdle's scratch
};

SDL_Texture* Painter::textureOf(const Sprite& sprite, bool silhouette, float scale, const Coverage** coverage) {
    auto data = std::static_pointer_cast<SpriteTextures>(sprite.drawData);
    if (!data || data->owner.lock() != life_) {
        data = std::make_shared<SpriteTextures>();
        data->owner = life_;
        sprite.drawData = data;
        pictures_->live.push_back(data);
    }
    data->lastAsked = frame_;
    SpriteTextures::Variant& v = silhouette ? data->silhouette : data->normal;
    if (v.failed) return nullptr;
    auto request = [&](int level) {
        v.pendingLevel = level;
        const std::uint64_t id = pictures_->loader.request({contentRoot_ / sprite.path, level, silhouette});
        pictures_->requests.emplace(id, Pictures::Request{data, silhouette, level, sprite.path});
    };
    if (v.texture) {
        // Drawn larger than this texture holds: a finer one is decoded, this one drawn meanwhile.
        if (v.level > 0 && v.pendingLevel < 0 && scale > kUpgradeSlack * PictureLoader::factorOf(v.level))
            request(std::min(levelFor(sprite, scale), v.level - 1));
        if (coverage) *coverage = &v.coverage;
        return v.texture;
    }
    if (v.pendingLevel < 0) request(levelFor(sprite, scale));
    ++missing_;
    if (data->released) ++reloading_;
    return nullptr;
}

namespace {

std::size_t bytesOf(SDL_Texture* t) {
    int w = 0, h = 0;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return std::size_t(w) * std::size_t(h) * 4;
}

std::size_t bytesOf(const SpriteTextures& data) {
    std::size_t total = bytesOf(data.normal.texture) + bytesOf(data.silhouette.texture);
    for (const auto& c : data.scaled) total += bytesOf(c.texture);
    return total;
}

}  // namespace

std::size_t Painter::textureBytes() const {
    std::size_t total = 0;
    for (const auto& w : pictures_->live)
        if (const std::shared_ptr<SpriteTextures> data = w.lock()) total += bytesOf(*data);
    for (const auto& l : layers_) total += bytesOf(l->texture.get());
    return total;
}

void Painter::releaseIdle(long latest) {
    // Pictures the latest frame did not draw make room for the ones arriving, least
    // recently drawn first, down to the idle budget.
    auto& idle = pictures_->idle;
    idle.clear();
    std::size_t held = 0;
    for (const auto& w : pictures_->live)
        if (const std::shared_ptr<SpriteTextures> data = w.lock(); data && data->lastAsked < latest)
            if (const std::size_t bytes = bytesOf(*data)) {
                idle.push_back({data->lastAsked, bytes, data});
                held += bytes;
            }
    if (held <= idleBudget_) return;
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.lastAsked < b.lastAsked; });
    for (const Pictures::Idle& i : idle) {
        if (held <= idleBudget_) break;
        i.data->release();
        held -= i.bytes;
    }
    idle.clear();
}

void Painter::releaseUnused() {
    // Pictures of screens and pages no longer shown give their memory back (a few
    // seconds after they were last drawn), and so do layers of masks no longer drawn.
    auto& live = pictures_->live;
    std::erase_if(live, [&](const std::weak_ptr<SpriteTextures>& w) {
        const std::shared_ptr<SpriteTextures> data = w.lock();
        if (!data) return true;
        if (frame_ - data->lastAsked >= kReleaseFrames && (data->normal.texture || data->silhouette.texture))
            data->release();
        return false;
    });
    for (auto& l : layers_)
        if (l->texture && frame_ - l->lastUsed >= kReleaseFrames) {
            l->texture.reset();
            l->width = l->height = 0;
        }
    if (int(layers_.size()) > kKeptMaskLayer && !layers_[kKeptMaskLayer]->texture) keptMask_.hash = 0;
    if (int(layers_.size()) > kBackdropLayer && !layers_[kBackdropLayer]->texture) backdrop_.calls.clear();
}

void Painter::absorbPictures(bool all) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto budget = Uint64(kUploadBudgetSeconds * double(SDL_GetPerformanceFrequency()));
    bool roomMade = false;
    while (all || SDL_GetPerformanceCounter() - start < budget) {
        std::optional<DecodedPicture> picture = pictures_->loader.takeFinished();
        if (!picture) break;
        if (!roomMade) {
            // Waiting for all, this frame has been described; otherwise it is about to be.
            releaseIdle(all ? frame_ : frame_ - 1);
            roomMade = true;
        }
        const auto it = pictures_->requests.find(picture->id);
        if (it == pictures_->requests.end()) continue;
        const Pictures::Request request = it->second;
        pictures_->requests.erase(it);
        const std::shared_ptr<SpriteTextures> data = request.target.lock();
        if (!data || data->owner.lock() != life_) continue;
        SpriteTextures::Variant& v = request.silhouette ? data->silhouette : data->normal;
        v.pendingLevel = -1;
        SDL_Texture* texture =
            picture->surface ? SDL_CreateTextureFromSurface(renderer_, picture->surface.get()) : nullptr;
        picture->surface.reset();  // the pixels live on in the texture only
        picture->storage.reset();
        if (!texture) {
            if (!v.texture) {
                // A texture drawn already stays; otherwise the picture is given up.
                Log::Error(picture->error.empty() ? "cannot make a texture of " + request.path + ": " + SDL_GetError()
                                                  : picture->error);
                v.failed = true;
            }
            continue;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, fastScaling_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (v.texture) SDL_DestroyTexture(v.texture);
        v.texture = texture;
        v.level = request.level;
        auto rect = [](const SDL_Rect& r) { return DeviceRect{r.x, r.y, r.w, r.h}; };
        v.coverage = {picture->opaque, rect(picture->visible), rect(picture->solid)};
        v.alpha = std::move(picture->coverage);
        ++uploads_;
        if (!request.silhouette) data->dropScaled();
    }
}

bool Painter::picturesPending() const { return pictures_->loader.pending() > 0; }

void Painter::finishPictures() {
    while (pictures_->loader.pending() > 0) {
        pictures_->loader.waitFinished();
        absorbPictures(true);
    }
}

SDL_Texture* Painter::prescaled(const Sprite& sprite, SDL_Texture* tex, int w, int h, bool make) {
    auto* data = static_cast<SpriteTextures*>(sprite.drawData.get());
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (!data || w <= 0 || h <= 0 || (w == tw && h == th) || w > 4096 || h > 4096) return nullptr;
    if (SpriteTextures::Scaled* c = data->scaledAt(w, h)) {
        if (make) c->lastUse = ++data->uses;
        return c->texture;
    }
    if (!make) return nullptr;
    // Scale again only for a size that holds for a few frames (not during a scale tween).
    // The copy is drawn from the next frame on (this frame was described without it).
    SpriteTextures::Asked* asked = &data->asked[0];
    for (SpriteTextures::Asked& a : data->asked) {
        if (a.w == w && a.h == h) {
            asked = &a;
            break;
        }
        if (a.lastUse < asked->lastUse) asked = &a;
    }
    if (asked->w == w && asked->h == h)
        ++asked->draws;
    else
        *asked = {w, h, 0, 0};
    asked->lastUse = ++data->uses;
    if (asked->draws < 3 || insideMask_) return nullptr;
    // Large pictures keep one copy, small ones a few (the least recently drawn goes).
    const int slots = std::size_t(w) * std::size_t(h) > 512u * 512u ? 1 : SpriteTextures::kScaledCopies;
    SpriteTextures::Scaled* slot = &data->scaled[0];
    for (int i = 0; i < slots; ++i)
        if (!data->scaled[i].texture || data->scaled[i].lastUse < slot->lastUse) slot = &data->scaled[i];
    if (!slot->texture) {
        for (int i = 0; i < slots; ++i)
            if (!data->scaled[i].texture) {
                slot = &data->scaled[i];
                break;
            }
    }
    if (slot->texture) SDL_DestroyTexture(slot->texture);
    *slot = {};
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    *slot = {scaled, w, h, ++data->uses};
    ++uploads_;
    ++scaledCopies_;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scaled);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderCopy(renderer_, tex, nullptr, nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    applyClip();
    return nullptr;
}

Vec2 Painter::toDevice(const Affine2& localToSpace, Vec2 p) const {
    const Vec2 s = space_.apply(localToSpace.apply(p));
    return {s.x - float(originX_), float(height_) - s.y - float(originY_)};
}

Rect Painter::screenBounds(const Affine2& localToSpace, Rect local) const {
    const Vec2 c[4] = {{local.x, local.y},
                       {local.x + local.width, local.y},
                       {local.x + local.width, local.y + local.height},
                       {local.x, local.y + local.height}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2& p : c) {
        const Vec2 s = space_.apply(localToSpace.apply(p));
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Painter::drawSprite(const Sprite* sprite, const Affine2& localToSpace, Rect local, Color color, Rect uv,
                         bool flipX, bool flipY) {
    if (clippedAway_ || (color.a <= 0 && !shapeOnly_)) return;
    const Vec2 bl = toDevice(localToSpace, {local.x, local.y});
    const Vec2 br = toDevice(localToSpace, {local.x + local.width, local.y});
    const Vec2 tl = toDevice(localToSpace, {local.x, local.y + local.height});
    const Vec2 e1 = br - bl, e2 = tl - bl;
    const float w = e1.length(), h = e2.length();
    if (w < 1e-3f || h < 1e-3f) return;
    SDL_Texture* tex = nullptr;
    const Coverage* coverage = nullptr;
    if (sprite) {
        const float pw = std::abs(uv.width) * float(sprite->width), ph = std::abs(uv.height) * float(sprite->height);
        tex = textureOf(*sprite, ink_ == Ink::White, pw > 0 && ph > 0 ? std::max(w / pw, h / ph) : 1.0f, &coverage);
        if (!tex) return;
    }
    if (dryRun_) return query_.on ? coverOfQuad(sprite, bl, br, tl, uv, flipX, flipY) : void();  // maskCover()
    const Color c = inked(color, ink_, shapeOnly_);
    int tw = 0, th = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float sx = uv.x * float(tw), sy = (1 - uv.y - uv.height) * float(th);
    const float sw = uv.width * float(tw), sh = uv.height * float(th);
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    const bool wholePixels = whole(sx) && whole(sy) && whole(sw) && whole(sh);
    const bool rectangular = std::abs(e1.x * e2.x + e1.y * e2.y) <= 1e-3f * w * h;
    const float angle = std::atan2(e1.y, e1.x) * kRadToDeg;
    const bool axisAligned = std::abs(angle) < 0.01f;

    if (tex && wholePixels && rectangular && (axisAligned || !preferGeometry_)) {
        // Down the picture is -e2 on the device; it is mirrored when that opposes the
        // rotated down axis (-sin, cos).
        const float r = angle * kDegToRad;
        const bool mirrored = (e2.x * std::sin(r) - e2.y * std::cos(r)) < 0;
        const int flip = (mirrored != flipY ? SDL_FLIP_VERTICAL : 0) | (flipX ? SDL_FLIP_HORIZONTAL : 0);
        const SDL_Color sc = toSdl(c);
        const SDL_Rect src{int(std::round(sx)), int(std::round(sy)), int(std::round(sw)), int(std::round(sh))};
        const Vec2 centre = (tl + br) * 0.5f;
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        // An opaque picture drawn opaque replaces what is below: no blending (but for a
        // rotated one on the software renderer, which masks its corners then).
        const bool solid = coverage && coverage->opaque && sc.a == 255 && (axisAligned || !software_);
        const bool prescalable = axisAligned && flip == SDL_FLIP_NONE && software_ && ink_ == Ink::Normal &&
                                 src.x == 0 && src.y == 0 && src.w == tw && src.h == th;
        const int pw = int(std::lround(w)), ph = int(std::lround(h));
        SDL_Texture* pre = prescalable ? prescaled(*sprite, tex, pw, ph, false) : nullptr;
        const SDL_FRect at = pre ? SDL_FRect{std::round(dst.x), std::round(dst.y), float(pw), float(ph)} : dst;
        DeviceRect bounds = axisAligned ? touched(at.x, at.y, at.x + at.w, at.y + at.h) : touchedByCorners(bl, br, tl);
        DeviceRect cover = solid && axisAligned ? inside(at) : DeviceRect{};
        // The software renderer copies to whole pixels (sizes cut down), a clipped scaled copy from
        // a rounded part of the picture: such a copy keeps its whole bounds and is not clipped.
        const bool clippable = !software_ || pre || (src.w == int(at.w) && src.h == int(at.h));
        if (axisAligned && coverage && clippable)
            narrowByCoverage(*coverage, {pre ? SDL_Rect{0, 0, tw, th} : src, at, flip, {tw, th}},
                             sc.a == 255 && ink_ == Ink::Normal && !shapeOnly_, bounds, cover);
        const std::uint64_t hash =
            stateHash(kCopy).add(tex).add(pre).add(src).add(at).add(angle).add(flip).add(sc).add(solid).value();
        if (!record(hash, bounds, cover, clippable)) return;
        SDL_Texture* drawn = pre ? pre : tex;
        SDL_SetTextureBlendMode(drawn, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(drawn, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(drawn, sc.a);
        if (pre) {
            SDL_RenderCopyF(renderer_, pre, nullptr, &at);
        } else if (axisAligned && flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
            if (prescalable) prescaled(*sprite, tex, pw, ph, true);
        } else {
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }

    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const DrawVertex quad[4] = {{{local.x, local.y}, {u0, v0}, color},
                                {{local.x + local.width, local.y}, {u1, v0}, color},
                                {{local.x + local.width, local.y + local.height}, {u1, v1}, color},
                                {{local.x, local.y + local.height}, {u0, v1}, color}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    geometry(tex, localToSpace, quad, kQuad, true, {1, 1, 1, 1});
}

void Painter::drawTriangles(const Sprite* sprite, const Affine2& localToSpace, std::span<const DrawVertex> vertices,
                            std::span<const int> indices) {
    if (clippedAway_ || vertices.empty()) return;
    query_.mixed = query_.mixed || query_.on;  // shapes other than pictures: not known
    SDL_Texture* tex = nullptr;
    if (sprite) {
        // Screen pixels per picture pixel, from the bounds on the screen and in the picture.
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f}, uvLo = lo, uvHi = hi;
        for (const DrawVertex& v : vertices) {
            const Vec2 p = toDevice(localToSpace, v.position);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            uvLo = {std::min(uvLo.x, v.uv.x), std::min(uvLo.y, v.uv.y)};
            uvHi = {std::max(uvHi.x, v.uv.x), std::max(uvHi.y, v.uv.y)};
        }
        const float pw = (uvHi.x - uvLo.x) * float(sprite->width), ph = (uvHi.y - uvLo.y) * float(sprite->height);
        tex = textureOf(*sprite, ink_ == Ink::White,
                        pw > 0 && ph > 0 ? std::max((hi.x - lo.x) / pw, (hi.y - lo.y) / ph) : 1.0f);
        if (!tex) return;
    }
    if (dryRun_) return;
    geometry(tex, localToSpace, vertices, indices, true, {1, 1, 1, 1});
}

void Painter::drawTextureTriangles(SDL_Texture* texture, const Affine2& localToSpace,
                                   std::span<const DrawVertex> vertices, std::span<const int> indices) {
    if (clippedAway_) return;
    query_.mixed = query_.mixed || query_.on;
    geometry(texture, localToSpace, vertices, indices, false, {1, 1, 1, 1});
}

void Painter::drawTextureQuads(SDL_Texture* texture, const Affine2& localToSpace, std::span<const DrawVertex> quads,
                               std::span<const int> indices) {
    query_.mixed = query_.mixed || query_.on;
    if (clippedAway_ || quads.empty() || dryRun_) return;
    const Affine2 m = space_ * localToSpace;
    const bool axisAligned = std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
    if (!software_ || !axisAligned) {
        // In runs of a few glyphs of one line, each its own draw: a word changing colour
        // changes the pixels of its run only.
        constexpr std::size_t kRun = 8;
        const std::size_t count = quads.size() / 4;
        auto& runIndices = scratch_->runIndices;
        for (std::size_t first = 0; first < count;) {
            std::size_t end = first + 1;
            while (end < count && end - first < kRun && quads[4 * end].position.x >= quads[4 * (end - 1)].position.x)
                ++end;
            runIndices.clear();
            for (std::size_t i = 6 * first; i < std::min(6 * end, indices.size()); ++i)
                runIndices.push_back(indices[i] - int(4 * first));
            geometry(texture, localToSpace, quads.subspan(4 * first, 4 * (end - first)), runIndices, false,
                     {1, 1, 1, 1});
            first = end;
        }
        return;
    }
    // The software renderer blits rectangles much faster than it fills triangles.
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    for (std::size_t q = 0; q + 3 < quads.size(); q += 4) {
        const DrawVertex& bl = quads[q];
        const DrawVertex& tr = quads[q + 2];
        const Vec2 a = toDevice(localToSpace, bl.position), b = toDevice(localToSpace, tr.position);
        const SDL_Rect src{int(std::lround(bl.uv.x * float(tw))), int(std::lround(tr.uv.y * float(th))),
                           int(std::lround((tr.uv.x - bl.uv.x) * float(tw))),
                           int(std::lround((bl.uv.y - tr.uv.y) * float(th)))};
        const SDL_FRect dst{a.x, b.y, b.x - a.x, a.y - b.y};
        const SDL_Color c = toSdl(inked(bl.color, ink_, shapeOnly_));
        if (!record(stateHash(kQuad).add(texture).add(src).add(dst).add(c).value(),
                    touched(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)))
            continue;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    }
}

void Painter::geometry(SDL_Texture* texture, const Affine2& localToSpace, std::span<const DrawVertex> vertices,
                       std::span<const int> indices, bool flipV, Color tint) {
    query_.mixed = query_.mixed || query_.on;
    if (vertices.empty() || dryRun_) return;
    auto& out = scratch_->vertices;
    out.resize(vertices.size());
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const DrawVertex& v = vertices[i];
        const Vec2 p = toDevice(localToSpace, v.position);
        const Color c =
            inked({v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a}, ink_, shapeOnly_);
        out[i] = {{p.x, p.y}, toSdl(c), {v.uv.x, flipV ? 1 - v.uv.y : v.uv.y}};
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const std::uint64_t hash = stateHash(kGeometry)
                                   .add(texture)
                                   .all(std::span<const SDL_Vertex>(out))
                                   .all(indices)
                                   .add(indices.size())
                                   .value();
    if (!record(hash, touched(x0, y0, x1, y1))) return;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        // Untextured geometry blends by the renderer's draw mode, which layer clears change.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, out.data(), int(out.size()), indices.empty() ? nullptr : indices.data(),
                       int(indices.size()));
}

void Painter::drawPolyline(const Affine2& localToSpace, std::span<const Vec2> points, float width, Color color,
                           bool loop) {
    if (clippedAway_ || points.size() < 2 || width <= 0) return;
    auto& verts = drawScratch_;
    auto& idx = scratch_->indices;
    verts.clear();
    idx.clear();
    const std::size_t segments = loop ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        const Vec2 d = b - a;
        const float len = d.length();
        if (len < 1e-6f) continue;
        const Vec2 n = Vec2{-d.y, d.x} * (width / 2 / len);
        const int base = int(verts.size());
        verts.push_back({a + n, {}, color});
        verts.push_back({b + n, {}, color});
        verts.push_back({b - n, {}, color});
        verts.push_back({a - n, {}, color});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        if (i + 1 < segments || loop) {
            // A square of the line's width covers the gap at each inner joint.
            const Vec2 h{width / 2, width / 2};
            const int j = int(verts.size());
            verts.push_back({b - h, {}, color});
            verts.push_back({{b.x + h.x, b.y - h.y}, {}, color});
            verts.push_back({b + h, {}, color});
            verts.push_back({{b.x - h.x, b.y + h.y}, {}, color});
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(j + k);
        }
    }
    geometry(nullptr, localToSpace, verts, idx, false, {1, 1, 1, 1});
}

void Painter::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Painter::applyClip() {
    clippedAway_ = !clips_.empty() && clips_.back().empty();
    if (probing_) return;
    limited_ = false;
    // The frame region clips what reaches the screen (layers are copied back through it).
    const bool region = regionOn_ && !insideMask_;
    if (clips_.empty() && !region) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    DeviceRect d = clips_.empty() ? region_ : clips_.back();
    if (region && !clips_.empty()) d = meet(d, region_);
    // An empty SDL clip rectangle would switch clipping off: draws there are left out.
    if (d.empty()) return;
    const SDL_Rect r{d.x - originX_, d.y - originY_, d.w, d.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* Painter::layer(int index, int width, int height) {
    while (int(layers_.size()) <= index) layers_.push_back(std::make_unique<Layer>());
    Layer& l = *layers_[std::size_t(index)];
    l.lastUsed = frame_;
    if (!l.texture || l.width < width || l.height < height) {
        // Grown in steps of 64 pixels, never shrunk: a few sizes over a run.
        auto step = [](int v) { return (v + 63) / 64 * 64; };
        l.width = std::max(l.width, step(width));
        l.height = std::max(l.height, step(height));
        l.texture.reset();
        l.texture.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, l.width, l.height));
        if (index == kKeptMaskLayer) keptMask_.hash = 0;
        if (index == kBackdropLayer) backdrop_.calls.clear();
        if (!l.texture) {
            l.width = l.height = 0;
            Log::Error(std::string("cannot make a drawing layer: ") + SDL_GetError());
            return nullptr;
        }
    }
    return l.texture.get();
}

void Painter::pushClip(Rect r, bool intersect) {
    DeviceRect d = deviceRectOf(r, height_);
    if (intersect && !clips_.empty()) {
        const DeviceRect& o = clips_.back();
        const int x0 = std::max(d.x, o.x), y0 = std::max(d.y, o.y);
        const int x1 = std::min(d.x + d.w, o.x + o.w), y1 = std::min(d.y + d.h, o.y + o.h);
        d = {x0, y0, x1 - x0, y1 - y0};
    }
    clips_.push_back(d);
    applyClip();
}

void Painter::fillLayer(const DeviceRect& r, Color c) {
    const SDL_Color s = toSdl(c);
    const DeviceRect at = shifted(r, -originX_, -originY_);
    if (!record(stateHash(kLayerClear).add(s).add(at).value(), at)) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    const SDL_Rect rect{at.x, at.y, at.w, at.h};
    SDL_RenderFillRect(renderer_, &rect);
}

Cover Painter::maskCover(Rect screenRect, FunctionRef<void()> mask) {
    if (!coverMaps_ || insideMask_ || dryRun_) return Cover::Mixed;
    const Ink previous = ink_;
    const int missingBefore = missing_;
    query_ = {};
    query_.on = true;
    query_.rect = deviceRectOf(screenRect, height_);
    // A pixel more on every side: the content's own rounding.
    query_.rect = {query_.rect.x - 1, query_.rect.y - 1, query_.rect.w + 2, query_.rect.h + 2};
    dryRun_ = shapeOnly_ = true;
    setInk(Ink::White);
    mask();
    dryRun_ = shapeOnly_ = false;
    setInk(previous);
    query_.on = false;
    if (query_.opaque) return Cover::Opaque;
    if (query_.mixed || missing_ != missingBefore) return Cover::Mixed;
    return Cover::Clear;
}

void Painter::coverOfQuad(const Sprite* sprite, Vec2 bl, Vec2 br, Vec2 tl, Rect uv, bool flipX, bool flipY) {
    // The query's corners in the quad's parameters (s along bl→br, t along bl→tl).
    const Vec2 e1 = br - bl, e2 = tl - bl;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::abs(det) < 1e-6f) return;  // nothing drawn
    const DeviceRect& q = query_.rect;
    float s0 = 1e30f, s1 = -1e30f, t0 = 1e30f, t1 = -1e30f;
    for (const Vec2 p : {Vec2{float(q.x), float(q.y)}, Vec2{float(q.x + q.w), float(q.y)},
                         Vec2{float(q.x), float(q.y + q.h)}, Vec2{float(q.x + q.w), float(q.y + q.h)}}) {
        const Vec2 d = p - bl;
        const float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
        s0 = std::min(s0, s), s1 = std::max(s1, s), t0 = std::min(t0, t), t1 = std::max(t1, t);
    }
    if (s1 <= 0 || t1 <= 0 || s0 >= 1 || t0 >= 1) return;  // the query misses the quad: clear
    const bool partly = s0 < 0 || t0 < 0 || s1 > 1 || t1 > 1;
    s0 = std::max(s0, 0.0f), t0 = std::max(t0, 0.0f), s1 = std::min(s1, 1.0f), t1 = std::min(t1, 1.0f);
    Cover c = Cover::Opaque;  // a plain rectangle
    if (sprite) {
        const auto* data = static_cast<const SpriteTextures*>(sprite->drawData.get());
        const AlphaCoverage* coverage = data ? &data->silhouette.alpha : nullptr;
        if (!coverage || coverage->empty()) {
            query_.mixed = true;
            return;
        }
        // Texels from the picture's top-left corner (v runs up), a texel more on every
        // side for filtering.
        const float w = float(coverage->width()), h = float(coverage->height());
        auto tx = [&](float s) { return (uv.x + (flipX ? 1 - s : s) * uv.width) * w; };
        auto ty = [&](float t) { return (1 - (uv.y + (flipY ? 1 - t : t) * uv.height)) * h; };
        const float x0 = std::min(tx(s0), tx(s1)), x1 = std::max(tx(s0), tx(s1));
        const float y0 = std::min(ty(t0), ty(t1)), y1 = std::max(ty(t0), ty(t1));
        c = coverage->over(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    }
    if (c == Cover::Opaque && !partly)
        query_.opaque = true;
    else if (c != Cover::Clear)
        query_.mixed = true;
}

void Painter::drawMasked(Rect maskBounds, std::span<const Rect> regions, bool outside, FunctionRef<void()> mask,
                         FunctionRef<void()> content) {
    if (clippedAway_ || regions.empty() || backdropPass_) return;
    if (dryRun_) {
        // Within content that waits for its own mask: only the pictures are asked for.
        mask();
        content();
        return;
    }
    if (insideMask_) {
        // One level of layers: a nested mask clips to its regions.
        Rect all = regions[0];
        for (const Rect& r : regions) all = unite(all, r);
        if (!outside) pushClip(all);
        content();
        if (!outside) popClip();
        return;
    }
    // The regions on the screen within the clip (inside: within the mask), apart.
    const DeviceRect screen{0, 0, width_, height_};
    const DeviceRect clip = clips_.empty() ? screen : meet(clips_.back(), screen);
    const DeviceRect maskArea = meet(deviceRectOf(maskBounds, height_), screen);
    auto& rects = scratch_->maskRects;
    rects.clear();
    for (const Rect& region : regions) {
        const DeviceRect d = meet(deviceRectOf(region, height_), outside ? clip : meet(clip, maskArea));
        if (!d.empty()) rects.push_back(d);
    }
    separate(rects, kMaskRects);
    // A mask whose pictures are still loading would show too much or too little: the
    // content waits for it.
    if (rects.empty() || !maskLoaded(mask, content)) return;
    compositeMasked(maskArea, outside, mask, content);
}

bool Painter::maskLoaded(FunctionRef<void()> mask, FunctionRef<void()> content) {
    const Ink previous = ink_;
    const int missingBefore = missing_;
    dryRun_ = shapeOnly_ = true;
    setInk(Ink::White);
    mask();
    setInk(Ink::Black);
    mask();
    shapeOnly_ = false;
    setInk(previous);
    if (missing_ != missingBefore) content();
    dryRun_ = false;
    return missing_ == missingBefore;
}

void Painter::intoLayer(SDL_Texture* target, const DeviceRect& region, Ink ink) {
    setTarget(target);
    originX_ = region.x;
    originY_ = region.y;
    maskRegion_ = region;
    clips_.clear();
    applyClip();
    setInk(ink);
}

void Painter::blendLayer(SDL_Texture* source, const DeviceRect& sourceRegion, SDL_BlendMode mode, const DeviceRect& r) {
    const SDL_Rect from{r.x - sourceRegion.x, r.y - sourceRegion.y, r.w, r.h};
    const SDL_Rect to{r.x - originX_, r.y - originY_, r.w, r.h};
    if (!record(stateHash(kLayerBlend).add(source).add(mode).add(from).add(to).value(), {to.x, to.y, to.w, to.h}))
        return;
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderCopy(renderer_, source, &from, &to);
}

void Painter::compositeMasked(const DeviceRect& maskArea, bool outside, FunctionRef<void()> mask,
                              FunctionRef<void()> content) {
    const Ink previous = ink_;
    const bool probing = probing_;
    scratch_->savedClips = clips_;
    const auto& rects = scratch_->maskRects;
    DeviceRect all;
    bool drawn = !regionOn_ && !(layersPass_ && !layersRegions_.empty());
    for (const DeviceRect& r : rects) {
        all = unite(all, r);
        drawn = drawn || (regionOn_ && !meet(r, region_).empty());
        if (layersPass_)
            for (const DeviceRect& region : layersRegions_) drawn = drawn || !meet(r, region).empty();
    }
    // Where this pass draws none of the regions, the draws are only recorded.
    if (!drawn) probing_ = true;
    insideMask_ = true;
    // Layers are drawn without a clip rectangle (OpenGL renderers misplace the screen's
    // clip on texture targets); only the regions are copied back.
    // Layers made in the frame's layers pass are only recorded again.
    const int ordinal = masked_++;
    Prepared* const prepared = blendModes().supported && ordinal < kPrepared ? &prepared_[ordinal] : nullptr;
    if (prepared && prepared->ready) probing_ = true;
    const ScreenBlends onto = blendModes().supported
                                  ? compositeBlended(maskArea, all, outside, mask, content,
                                                     prepared ? kKeptMaskLayer + 1 + ordinal : kColourLayer)
                                  : compositeInLayers(all, outside, mask, content);
    if (prepared && layersPass_ && drawn) prepared->ready = true;
    setTarget(screenTarget_);
    originX_ = originY_ = 0;
    insideMask_ = false;
    setInk(previous);
    clips_ = scratch_->savedClips;
    if (drawn) probing_ = probing;
    applyClip();
    for (const DeviceRect& r : rects)
        for (const auto& [layerTexture, mode] : onto)
            if (layerTexture) blendLayer(layerTexture, all, mode, r);
    probing_ = probing;
}

const Painter::BlendModes& Painter::blendModes() {
    if (!blendModesKnown_) {
        blendModesKnown_ = true;
        BlendModes& m = blendModes_;
        using F = SDL_BlendFactor;
        auto mode = [](F src, F dst) {
            return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, src, dst, SDL_BLENDOPERATION_ADD);
        };
        m.keepInside = mode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
        m.keepOutside = mode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        m.premultiplied = mode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        // The software renderer takes none of these; it draws masks in four layers.
        SDL_Texture* probe = layer(kMaskLayer, 1, 1);
        m.supported = !software_ && probe && SDL_SetTextureBlendMode(probe, m.keepInside) == 0 &&
                      SDL_SetTextureBlendMode(probe, m.keepOutside) == 0 &&
                      SDL_SetTextureBlendMode(probe, m.premultiplied) == 0;
    }
    return blendModes_;
}

SDL_Texture* Painter::maskLayer(const DeviceRect& maskArea, const DeviceRect& all, FunctionRef<void()> mask,
                                DeviceRect& region) {
    // The mask's draws, hashed (recorded without drawing, then forgotten): the same
    // hash, the same layer.
    const std::size_t before = calls_.size();
    const bool probing = probing_;
    probing_ = true;
    intoLayer(nullptr, maskArea, Ink::White);
    mask();
    Hasher key{std::uint64_t(kKeptMaskLayer)};
    key.add(maskArea).all(std::span<const DrawCall>(calls_).subspan(before));
    calls_.resize(before);
    probing_ = probing;
    const std::uint64_t hash = key.value();
    // A mask drawn the same in two frames running is kept in a layer of its own over its
    // whole area; others are drawn over the content's regions only, each time.
    if (keptMask_.frameHash == 0 && (hash == keptMask_.hash || hash == keptMask_.lastHash)) keptMask_.frameHash = hash;
    keptMask_.seenHash = hash;
    const bool kept = hash == keptMask_.frameHash;
    region = kept ? maskArea : meet(all, maskArea);
    SDL_Texture* const target = layer(kept ? kKeptMaskLayer : kMaskLayer, region.w, region.h);
    if (!target || region.empty()) return target;
    const bool reuse = kept && keptMask_.hash == hash;
    // A kept layer is drawn whole, wherever this pass draws.
    const bool regionOn = regionOn_;
    const auto expected = expected_;
    if (reuse) {
        probing_ = true;
    } else if (kept) {
        regionOn_ = false;
        expected_ = {};
    }
    intoLayer(target, region, Ink::White);
    fillLayer(region, {0, 0, 0, 0});
    mask();
    if (!probing_) {
        if (kept) keptMask_.hash = hash;
        ++maskLayerDraws_;
    }
    probing_ = probing;
    regionOn_ = regionOn;
    expected_ = expected;
    return target;
}

Painter::ScreenBlends Painter::compositeBlended(const DeviceRect& maskArea, const DeviceRect& all, bool outside,
                                                FunctionRef<void()> mask, FunctionRef<void()> content,
                                                int colourLayer) {
    // The content is drawn once, on transparent black (premultiplied colour c·a, alpha a),
    // multiplied by the mask's alpha m (or 1 - m), and laid over the screen:
    // screen·(1 - a·m) + c·a·m.
    const BlendModes& modes = blendModes();
    DeviceRect maskRegion;
    shapeOnly_ = true;
    SDL_Texture* const maskTexture = maskLayer(maskArea, all, mask, maskRegion);  // m in every channel
    shapeOnly_ = false;
    SDL_Texture* const colour = layer(colourLayer, all.w, all.h);
    if (!maskTexture || !colour) return {};
    intoLayer(colour, all, Ink::Normal);
    const auto& rects = scratch_->maskRects;
    for (const DeviceRect& r : rects) fillLayer(r, {0, 0, 0, 0});
    content();
    // Outside the mask's area m is 0: inside, nothing is left there (the regions lie
    // within it); outside, everything.
    for (const DeviceRect& r : rects)
        if (const DeviceRect m = meet(r, maskRegion); !m.empty())
            blendLayer(maskTexture, maskRegion, outside ? modes.keepOutside : modes.keepInside, m);
    return {{{colour, modes.premultiplied}, {nullptr, SDL_BLENDMODE_NONE}}};
}

Painter::ScreenBlends Painter::compositeInLayers(const DeviceRect& all, bool outside, FunctionRef<void()> mask,
                                                 FunctionRef<void()> content) {
    SDL_Texture* const maskTexture = layer(kMaskLayer, all.w, all.h);  // mask alpha m
    SDL_Texture* const inverse = layer(kInverseLayer, all.w, all.h);   // 1 - m
    SDL_Texture* const colour = layer(kColourLayer, all.w, all.h);     // content colour, premultiplied: c·a·m
    SDL_Texture* const keep = layer(kKeepLayer, all.w, all.h);         // what stays of the screen: 1 - a·m
    if (!maskTexture || !inverse || !colour || !keep) return {};
    const auto& rects = scratch_->maskRects;
    auto fill = [&](SDL_Texture* target, Color c, Ink ink) {
        intoLayer(target, all, ink);
        for (const DeviceRect& r : rects) fillLayer(r, c);
    };
    auto blend = [&](SDL_Texture* source, SDL_BlendMode mode) {
        for (const DeviceRect& r : rects) blendLayer(source, all, mode, r);
    };
    // Outside the mask, the roles of m and 1 - m swap.
    SDL_Texture* const shown = outside ? inverse : maskTexture;
    SDL_Texture* const hidden = outside ? maskTexture : inverse;
    shapeOnly_ = true;
    fill(maskTexture, {0, 0, 0, 1}, Ink::White);
    mask();
    fill(inverse, {1, 1, 1, 1}, Ink::Black);
    mask();
    shapeOnly_ = false;
    fill(colour, {0, 0, 0, 1}, Ink::Normal);
    content();
    blend(shown, SDL_BLENDMODE_MOD);
    fill(keep, {1, 1, 1, 1}, Ink::Black);
    content();
    blend(shown, SDL_BLENDMODE_MOD);
    blend(hidden, SDL_BLENDMODE_ADD);
    return {{{keep, SDL_BLENDMODE_MOD}, {colour, SDL_BLENDMODE_ADD}}};
}

bool Painter::backdropHolds(std::span<const DrawCall> leading) const {
    return !leading.empty() && backdrop_.calls.size() == leading.size() && backdrop_.width == width_ &&
           backdrop_.height == height_ &&
           std::equal(leading.begin(), leading.end(), backdrop_.calls.begin(),
                      [](const DrawCall& a, const DrawCall& b) { return a.hash == b.hash && a.bounds == b.bounds; });
}

bool Painter::beginBackdropPass(std::span<const DrawCall> leading) {
    SDL_Texture* const target = layer(kBackdropLayer, width_, height_);
    if (!target) return false;
    backdrop_.calls.clear();
    backdrop_.count = leading.size();
    backdropPass_ = true;
    savedScreen_ = screenTarget_;
    screenTarget_ = target;
    beginPass();
    return true;
}

void Painter::endBackdropPass(std::span<const DrawCall> leading) {
    backdropPass_ = false;
    screenTarget_ = savedScreen_;
    setTarget(screenTarget_);
    backdrop_.calls.assign(leading.begin(), leading.end());
    backdrop_.width = width_;
    backdrop_.height = height_;
}

void Painter::copyBackdrop(std::size_t count) {
    backdropSkip_ = count;
    if (!count || probing_) return;
    SDL_Texture* const source = layer(kBackdropLayer, width_, height_);
    const DeviceRect r = regionOn_ ? meet(region_, {0, 0, width_, height_}) : DeviceRect{0, 0, width_, height_};
    if (!source || r.empty()) return;
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderCopy(renderer_, source, &rect, &rect);
    ++drawCalls_;
    pixelsDrawn_ += areaOf(r);
}

}  // namespace platform
