#pragma once
// Draws pictures and shapes for the components being drawn, on the SDL renderer of the
// GraphicsSystem (window or headless surface, one code path). Drawables hand it geometry
// in their object's local space plus the map to the painter's current space (world
// units for the world, canvas pixels for interface objects); the painter maps that to
// screen pixels (y up) and then to the device (y down).
//
// It also does masking without a stencil buffer: drawMasked() draws content into
// off-screen layers and keeps it only where (or only where not) a mask shape covers.
// Inks: Normal draws colours; Black draws only coverage (what a layer hides); White
// draws a shape's alpha in white (what a mask lets through). Mask pictures keep a coarse
// map of their alpha (AlphaCoverage): maskCover() tells, without drawing, content that
// the mask wholly shows or hides, which needs no layers. Layers cover only the regions
// asked for; a mask drawn the same in consecutive frames keeps its layer.
//
// Owned by the SceneDrawer; lives as long as the renderer. Pictures load in the
// background: the first draw of a sprite asks a PictureLoader to decode its file and
// draws nothing; a later beginFrame() makes the texture, kept with the sprite
// (Sprite::drawData) until either is gone. A picture drawn smaller than it is keeps
// about the size drawn (PictureLoader::factorOf steps, not below 128 pixels across) and
// is decoded again, finer, once it is drawn more than a fifth larger than its texture.
// Masked content waits for its mask's pictures (asking for its own meanwhile, without
// drawing). finishPictures() waits for everything asked for (screenshots). Pictures not
// drawn for kReleaseFrames are released, and those the latest frame did not draw make
// room for arriving ones beyond kIdleBudget; a frame showing one again waits for it. No pixel copy
// stays on the CPU side once a texture exists. Steady-state frames do not allocate:
// scratch buffers and layers (sized to the largest masked region so far) are reused.
//
// Every device draw is recorded (calls()): a hash of all it draws with and the screen
// pixels it may touch. A probing pass only records, so a frame can be described and
// compared with the last one before anything is drawn; a frame region limits drawing to
// the part of the screen that changed; draws are limited to what later opaque pictures
// leave seen of them (and of the pictures, their parts not wholly transparent); draws
// off the screen are left out. Opaque pictures drawn opaque do not blend.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <SDL_blendmode.h>

#include "platform/core/Math.h"
#include "platform/render/AlphaCoverage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class Sprite;
class GlyphAtlas;

struct DrawVertex {
    Vec2 position;  // local space of the object
    Vec2 uv;        // 0..1 of the picture, v up from its bottom edge
    Color color;
};

enum class Ink { Normal, Black, White };

// Device pixels (y down, from the top-left corner).
struct DeviceRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};
// The pixels in both (empty when none).
DeviceRect meet(DeviceRect a, DeviceRect b);
// The smallest rectangle holding both (the other when one is empty).
DeviceRect unite(DeviceRect a, DeviceRect b);
// A 64-bit hash of bytes, continuing from `seed` (differs between builds: not for files).
std::uint64_t hashBytes(std::uint64_t seed, const void* data, std::size_t size);
// One device draw as recorded: a hash of its parameters and of the state it is drawn
// in (target, clip, blending, picture uploads), the screen pixels it may touch, and
// those it paints opaquely (empty for none).
struct DrawCall {
    std::uint64_t hash = 0;
    DeviceRect bounds;
    DeviceRect cover;
};

// A non-owning callable reference (no allocation), for drawing callbacks.
template <class F>
class FunctionRef;
template <class R, class... A>
class FunctionRef<R(A...)> {
public:
    template <class T>
    FunctionRef(T& callable)  // NOLINT: implicit, like std::function
        : object_(&callable), call_([](void* o, A... a) -> R { return (*static_cast<T*>(o))(a...); }) {}
    R operator()(A... a) const { return call_(object_, a...); }

private:
    void* object_;
    R (*call_)(void*, A...);
};

class Painter {
public:
    using DeviceRect = platform::DeviceRect;
    using DrawCall = platform::DrawCall;
    // Where a texture's pixels show and where they are of full alpha (texture pixels).
    struct Coverage {
        bool opaque = false;  // every pixel
        DeviceRect visible;   // every pixel not wholly transparent lies in it
        DeviceRect solid;     // pixels of full alpha (a large rectangle of them)
    };

    Painter(SDL_Renderer* renderer, std::filesystem::path contentRoot);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Device size in pixels; call at the start of every frame. Makes textures of the
    // pictures decoded since (for a few milliseconds at most). Starts a pass.
    void beginFrame(int width, int height);
    // Starts another pass over the same frame: the record, clips and target start afresh.
    void beginPass();
    // While probing, draws are recorded and nothing reaches the renderer.
    void setProbing(bool on) { probing_ = on; }
    bool probing() const { return probing_; }
    // The draws of this pass so far.
    std::span<const DrawCall> calls() const { return calls_; }
    // A layers pass draws only the layers of masked content (for the frame's `regions`;
    // none: all of it), which the passes after it in the frame copy without drawing them
    // again: on renderers that finish drawing into a texture before it is read, the
    // screen's drawing is not held up for them. Whether the pass described last had
    // masked content a layers pass would make.
    void setLayersPass(bool on, std::span<const DeviceRect> regions = {});
    bool wantsLayersPass();
    // Counts draws as made in this pass without making them: those a drawer knows would
    // all be left out (as described).
    void skipCalls(std::span<const DrawCall> calls) { calls_.insert(calls_.end(), calls.begin(), calls.end()); }
    // A picture of the screen holding a frame's leading draws, kept between frames: whether
    // it holds these (as described); a pass that draws them into it (false: no room for
    // it), its end; and, in a pass drawn after, the picture copied over the frame region
    // (no blending) in place of the first `count` draws (0: none, and none left out).
    bool backdropHolds(std::span<const DrawCall> leading) const;
    bool beginBackdropPass(std::span<const DrawCall> leading);
    void endBackdropPass(std::span<const DrawCall> leading);
    void copyBackdrop(std::size_t count);
    // The first draw of the pass described last that was drawn into a layer (none: the
    // largest size_t).
    std::size_t firstLayered() const { return firstLayered_; }
    // Draws of this pass touch only `region` of the screen (nullptr: all of it).
    void setFrameRegion(const DeviceRect* region);
    // Draw i of this pass, when its hash is expected[i]'s, touches only limits[i] of the
    // screen (left out when it is empty).
    void setLimits(std::span<const DrawCall> expected, std::span<const DeviceRect> limits);
    // Where the screen's pixels go: the renderer's output (nullptr) or a texture.
    void setScreenTarget(SDL_Texture* target) { screenTarget_ = target; }
    // Whether pictures asked for are still being decoded or wait for their texture.
    bool picturesPending() const;
    // Whether this frame misses pictures it showed before (released while unused): they
    // are worth waiting for rather than showing the frame without them.
    bool reloadingPictures() const { return reloading_ > 0; }
    // Pre-scaled copies made so far (software renderer).
    long scaledCopiesMade() const { return scaledCopies_; }
    // Bytes of the pictures' textures and the layers held now (not the text atlas).
    std::size_t textureBytes() const;
    // Frames after which pictures and layers not drawn are released.
    static constexpr long kReleaseFrames = 180;
    // Bytes of pictures the latest frame did not draw that stay when new pictures arrive
    // (the rest is released, least recently drawn first): a screen covered or hidden gives
    // its memory to the next one before that one's textures are made.
    static constexpr std::size_t kIdleBudget = std::size_t{1} << 20;
    void setIdleBudget(std::size_t bytes) { idleBudget_ = bytes; }
    // Waits for every picture asked for and makes its texture.
    void finishPictures();
    int width() const { return width_; }
    int height() const { return height_; }
    void clear(Color c);

    // The space that drawing calls map to screen pixels (y up).
    void setSpace(const Affine2& spaceToScreen) { space_ = spaceToScreen; }
    const Affine2& space() const { return space_; }
    Ink ink() const { return ink_; }

    // The rectangle `local` of the object's space (mapped by localToSpace) showing the
    // part `uv` of the sprite (0..1, v up); no sprite: a plain rectangle of `color`.
    void drawSprite(const Sprite* sprite, const Affine2& localToSpace, Rect local, Color color, Rect uv = {0, 0, 1, 1},
                    bool flipX = false, bool flipY = false);
    // Triangles of a sprite (or plain colour without one); indices into vertices.
    void drawTriangles(const Sprite* sprite, const Affine2& localToSpace, std::span<const DrawVertex> vertices,
                       std::span<const int> indices);
    // Triangles of a device texture (the text atlas); uv are texture fractions, v down.
    void drawTextureTriangles(SDL_Texture* texture, const Affine2& localToSpace, std::span<const DrawVertex> vertices,
                              std::span<const int> indices);
    // Quads of a device texture, four vertices each (bottom-left, bottom-right, top-right,
    // top-left; one colour per quad) with `indices` triangulating them, six a quad on its
    // own vertices: text glyphs, in reading order.
    void drawTextureQuads(SDL_Texture* texture, const Affine2& localToSpace, std::span<const DrawVertex> quads,
                          std::span<const int> indices);
    // A polyline of `width` (in the object's space), as a strip of quads.
    void drawPolyline(const Affine2& localToSpace, std::span<const Vec2> points, float width, Color color, bool loop);

    // Clip rectangle in screen pixels (y up), intersected with the current one (or
    // replacing it: what masks must not clip).
    void pushClip(Rect screenRect, bool intersect = true);
    void popClip();
    // Whether the current clip leaves anything visible.
    bool clippedAway() const { return clippedAway_; }

    // Draws `content` so that it shows only where `mask` covers (outside: only where it
    // does not), within `regions` (screen pixels, y up; overlapping ones are joined);
    // nothing outside them is touched. `maskBounds`: where the mask may cover. While
    // inside, a nested call draws its content clipped to its regions.
    void drawMasked(Rect maskBounds, std::span<const Rect> regions, bool outside, FunctionRef<void()> mask,
                    FunctionRef<void()> content);
    bool insideMask() const { return insideMask_; }
    // What `mask` lets through over a screen rectangle (y up): all of it (Opaque), nothing
    // (Clear), or it cannot tell (Mixed: edges, pictures still loading, shapes other than
    // pictures). Draws nothing.
    Cover maskCover(Rect screenRect, FunctionRef<void()> mask);
    // Off: maskCover() always answers Mixed (everything masked goes through layers).
    void setMaskCoverMaps(bool on) { coverMaps_ = on; }
    // Since beginFrame: pixels of masked content drawn into layers (and blended between
    // them), and masks drawn into a layer.
    long layerPixels() const { return layerPixels_; }
    int maskLayerDraws() const { return maskLayerDraws_; }

    // Screen-space bounding box (y up) of a local rectangle under localToSpace.
    Rect screenBounds(const Affine2& localToSpace, Rect local) const;

    // Unfiltered (nearest) scaling and rotation of pictures decoded from now on: a window
    // left with SDL's software renderer, where filtering costs more than a frame's budget.
    void setFastScaling(bool on) { fastScaling_ = on; }
    bool software() const { return software_; }
    // Switches between rotated blits and triangle geometry for rotated pictures.
    void setPreferGeometry(bool on) { preferGeometry_ = on; }
    // Device draw calls issued since beginFrame (every pass).
    int drawCalls() const { return drawCalls_; }
    // Pixels the draws issued since beginFrame may touch (within the frame region).
    long pixelsDrawn() const { return pixelsDrawn_; }

    SDL_Renderer* renderer() const { return renderer_; }
    GlyphAtlas& glyphAtlas() { return *atlas_; }

private:
    struct Layer;
    struct Pictures;
    class Hasher;
    friend std::uint64_t hashBytes(std::uint64_t, const void*, std::size_t);
    // The sprite's texture, or nullptr while it loads (or when it cannot be read); `scale`
    // is screen pixels per picture pixel as drawn now.
    SDL_Texture* textureOf(const Sprite& sprite, bool silhouette, float scale, const Coverage** coverage = nullptr);
    // Records a draw (bounds and cover in the current target's pixels); whether it is to
    // reach the renderer. `clippable`: clipping it to its limit leaves the rest of its
    // pixels as they are (not so for scaled copies on the software renderer).
    bool record(std::uint64_t hash, DeviceRect bounds, DeviceRect cover = {}, bool clippable = true);
    Hasher stateHash(int kind) const;
    void setTarget(SDL_Texture* target);
    void absorbPictures(bool all);
    void releaseUnused();
    // Releases pictures not drawn since frame `latest` beyond the idle budget.
    void releaseIdle(long latest);
    // The copy of the sprite pre-scaled to that size, if there is one; `make`: counts the
    // frames it is drawn at that size and makes the copy once the size holds (drawn from
    // the next frame on).
    SDL_Texture* prescaled(const Sprite& sprite, SDL_Texture* texture, int width, int height, bool make);
    Vec2 toDevice(const Affine2& localToSpace, Vec2 p) const;
    void applyClip();
    void setInk(Ink ink) { ink_ = ink; }
    void geometry(SDL_Texture* texture, const Affine2& localToSpace, std::span<const DrawVertex> vertices,
                  std::span<const int> indices, bool flipV, Color tint);
    SDL_Texture* layer(int index, int width, int height);
    // drawMasked's steps: whether the mask's pictures are all loaded (asked for without
    // drawing; while they load, the content asks for its own too), and the drawing of the
    // content through the mask into layers covering `r`, then onto the screen.
    bool maskLoaded(FunctionRef<void()> mask, FunctionRef<void()> content);
    // Through layers over the regions in scratch_->maskRects (apart, on the screen);
    // `maskArea`: the screen pixels the mask may cover.
    void compositeMasked(const DeviceRect& maskArea, bool outside, FunctionRef<void()> mask,
                         FunctionRef<void()> content);
    // The layers a masked draw leaves to copy onto the screen, in order, with their
    // blends; they cover the regions' bounds `all`.
    using ScreenBlends = std::array<std::pair<SDL_Texture*, SDL_BlendMode>, 2>;
    // Where the renderer takes custom blend modes: the content drawn once into a layer,
    // multiplied by the mask's layer, laid over the screen premultiplied (two layers).
    ScreenBlends compositeBlended(const DeviceRect& maskArea, const DeviceRect& all, bool outside,
                                  FunctionRef<void()> mask, FunctionRef<void()> content, int colourLayer);
    // The mask's alpha in a layer covering `region` (set here): its whole area in the
    // layer kept between frames, or the part of `all` in it, drawn now.
    SDL_Texture* maskLayer(const DeviceRect& maskArea, const DeviceRect& all, FunctionRef<void()> mask,
                           DeviceRect& region);
    // Elsewhere (software renderer): the mask and its inverse, the content's colour and
    // its coverage, in four layers, combined with multiplying and adding blends.
    ScreenBlends compositeInLayers(const DeviceRect& all, bool outside, FunctionRef<void()> mask,
                                   FunctionRef<void()> content);
    // Makes a layer the target, its pixel (0, 0) at the screen's `region` corner.
    void intoLayer(SDL_Texture* target, const DeviceRect& region, Ink ink);
    // Fills screen pixels `r` of the current layer (no blending).
    void fillLayer(const DeviceRect& r, Color c);
    // Copies screen pixels `r` from a layer covering `sourceRegion` onto the current target.
    void blendLayer(SDL_Texture* source, const DeviceRect& sourceRegion, SDL_BlendMode mode, const DeviceRect& r);
    // maskCover()'s part for one quad of the mask (corners on the device; no sprite: a
    // plain rectangle).
    void coverOfQuad(const Sprite* sprite, Vec2 bl, Vec2 br, Vec2 tl, Rect uv, bool flipX, bool flipY);
    struct BlendModes {
        SDL_BlendMode keepInside{}, keepOutside{}, premultiplied{};
        bool supported = false;
    };
    const BlendModes& blendModes();

    SDL_Renderer* renderer_;
    std::filesystem::path contentRoot_;
    std::shared_ptr<int> life_;  // sprite textures check it before destroying themselves
    int width_ = 0, height_ = 0;
    int originX_ = 0, originY_ = 0;  // device pixel at the current target's (0, 0)
    Affine2 space_{};
    Ink ink_ = Ink::Normal;
    std::vector<DeviceRect> clips_;
    std::vector<DrawCall> calls_;
    std::span<const DrawCall> expected_;
    std::span<const DeviceRect> limits_;
    bool limited_ = false;  // the renderer's clip is a draw's limit
    DeviceRect region_;
    bool regionOn_ = false;
    bool probing_ = false;
    SDL_Texture* screenTarget_ = nullptr;
    SDL_Texture* target_ = nullptr;
    DeviceRect maskRegion_;      // screen pixels the current layer holds
    std::uint64_t uploads_ = 0;  // textures made or replaced so far
    bool clippedAway_ = false;
    bool insideMask_ = false;
    bool shapeOnly_ = false;  // drawing a mask shape: colour alpha ignored
    bool preferGeometry_ = false;
    bool software_ = false;
    BlendModes blendModes_;
    bool blendModesKnown_ = false;  // once a mask is first drawn
    bool fastScaling_ = false;
    int drawCalls_ = 0;
    long pixelsDrawn_ = 0;
    int missing_ = 0;    // pictures skipped so far because they were still loading
    int reloading_ = 0;  // of them this frame, pictures released before
    long frame_ = 0;
    long scaledCopies_ = 0;
    std::size_t idleBudget_ = kIdleBudget;
    bool dryRun_ = false;  // only asking for pictures: nothing reaches the renderer
    std::vector<std::unique_ptr<Layer>> layers_;
    struct CoverQuery {
        bool on = false;
        DeviceRect rect;
        bool opaque = false;  // a quad of the mask covers all of it opaquely
        bool mixed = false;   // one covers some of it, or cannot tell
    } query_;
    bool coverMaps_ = true;
    // The layer kept for a mask: the hash of the mask's draws it holds, this frame's
    // choice, and the hashes seen in this frame and the one before.
    struct KeptMask {
        std::uint64_t hash = 0, frameHash = 0, seenHash = 0, lastHash = 0;
    } keptMask_;
    struct Prepared {
        bool ready = false;  // made this frame
    };
    std::array<Prepared, 4> prepared_{};
    bool layersPass_ = false;
    struct Backdrop {
        std::vector<DrawCall> calls;  // the draws it holds, as described (none: it holds nothing)
        std::size_t count = 0;        // of the pass drawing it
        int width = 0, height = 0;
    } backdrop_;
    bool backdropPass_ = false;
    std::size_t backdropSkip_ = 0;
    SDL_Texture* savedScreen_ = nullptr;
    std::size_t firstLayered_ = std::size_t(-1);
    std::vector<DeviceRect> layersRegions_;
    int masked_ = 0;  // masked draws through layers this pass
    long layerPixels_ = 0;
    int maskLayerDraws_ = 0;
    // Scratch buffers, kept between frames.
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<Pictures> pictures_;
    std::vector<DrawVertex> drawScratch_;
};

}  // namespace platform
