#pragma once
// Draws one frame of the scene with a Painter: the world through the main camera (world
// renderers by sortingOrder, then creation order; runs of masked sprites through the
// scene's sprite masks), then every drawn canvas by sortingOrder, each canvas's tree depth
// first in sibling order (later siblings on top), with RectMask2D clipping and Mask
// shapes. Only active-and-enabled components draw; a canvas not drawn draws nothing.
//
// A frame is first described (the painter records its draws without drawing), then
// compared with the frame drawn last: an unchanged frame need not be drawn at all, and a
// changed one only where its draws differ (the target keeping the last frame's pixels).
// Each draw is limited to what later opaque pictures leave seen of it (left out when
// they cover it).
// Masked content the mask wholly shows is drawn directly; only content on the mask's
// edges goes through layers.
//
// Owned by the GraphicsSystem, with the painter and its renderer. Collection buffers are
// kept between frames.

#include <filesystem>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Painter.h"

struct SDL_Renderer;

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class Mask;
class RectMask2D;
class Scene;
class SpriteMask;
class WorldRenderer;

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, std::filesystem::path contentRoot);

    // Draws the whole scene on a device of that size (not presented).
    void draw(const Scene& scene, int width, int height);
    // Describes the frame without drawing it; whether it differs from the last frame drawn
    // (always after forgetLastFrame() or a change of size).
    bool describe(const Scene& scene, int width, int height);
    // The screen pixels where the described frame differs from the last one drawn: a few
    // rectangles (none when it does not differ).
    std::span<const DeviceRect> changedRegions() const { return changed_; }
    // Draws the frame described last: only within `regions` (the target holding the last
    // frame drawn) or whole (none). It becomes the last frame drawn.
    void drawDescribed(std::span<const DeviceRect> regions);
    // The most rectangles a changed frame is drawn in (one pass over the scene each).
    static constexpr std::size_t kRegions = 8;
    // The target's pixels are lost: the next frame is drawn whole.
    void forgetLastFrame() { last_.clear(); }
    // Sizes the root canvases for a screen of that size (CanvasScaler, rectangle).
    static void layoutCanvases(const Scene& scene, Vec2 screen);

    Painter& painter() { return painter_; }

private:
    struct MaskedItem {
        const Graphic* graphic;
        Rect clip;  // screen pixels
        bool clipped;
        int mode;  // 0 drawn whole, 1 inside the mask, 2 outside
    };
    // An interface object as the passes of a frame draw it.
    struct Visit {
        const GameObject* object;
        const Graphic* graphic;
        const Mask* mask;
        const RectMask2D* rectMask;
        bool skipped;                  // a nested canvas drawn apart, or not drawn
        std::size_t firstCall, calls;  // the graphic's draws in the describing pass
    };
    Visit* visit(const GameObject& object, bool top);
    Visit lookUp(const GameObject& object, bool top);
    // The object's own graphic, `at` its visit.
    void drawOwnGraphic(const Graphic& g, std::size_t at);
    void collect(GameObject& object, bool underCanvas);
    void drawPass();
    // The part of `area` each described draw is to draw in (limits_; empty: left out).
    void limitWithin(const DeviceRect& area);
    void mergeRegions(std::size_t most);
    // How many leading draws of the described frame a picture kept between frames holds
    // instead (0: none), for a frame drawn in part.
    std::size_t backdropLength() const;
    // Leading draws filling the screen less than this many times over are drawn each time.
    static constexpr double kBackdropDepth = 1.25;
    void drawWorld();
    void drawCanvas(const Canvas& canvas);
    void drawTree(GameObject& object, bool top);
    void drawGraphic(const Graphic& g);
    void collectMasked(GameObject& object, bool clipped, Rect clip);
    void drawMaskedItems(const Graphic& maskGraphic, std::size_t first);
    // Draws `count` items in order through the mask: those it wholly shows (outside:
    // wholly hides) directly, those it wholly hides not at all, the rest through the
    // painter's layers over their own bounds (screen pixels, y up).
    void drawThroughMask(Rect maskBounds, bool outside, std::size_t count, FunctionRef<void()> mask,
                         FunctionRef<Rect(std::size_t)> boundsOf, FunctionRef<void(std::size_t)> drawItem);

    Painter painter_;
    std::vector<WorldRenderer*> world_;
    std::vector<SpriteMask*> spriteMasks_;
    std::vector<Canvas*> canvases_;
    std::vector<std::pair<int, std::size_t>> order_;  // canvas sorting order, position in canvases_
    std::vector<MaskedItem> maskedItems_;
    struct ThroughMask {
        Rect bounds;
        char kind;
    };
    std::vector<ThroughMask> throughMask_;
    std::vector<Rect> maskRegions_;
    std::vector<Visit> visits_;  // in the order of the describing pass
    std::size_t nextVisit_ = 0;
    bool limited_ = false;  // the painter draws with limits_ (graphics wholly left out are skipped)
    Visit scratchVisit_{};
    std::vector<DrawCall> described_, last_;
    std::vector<DeviceRect> limits_;
    std::vector<DeviceRect> covers_;
    std::vector<DeviceRect> changed_;
    int width_ = 0, height_ = 0, lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace platform
