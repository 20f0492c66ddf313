#pragma once
// Draws one frame of the scene with a Painter: the world through the main camera (world
// renderers by sortingOrder, then creation order; runs of masked sprites through the
// scene's sprite masks), then every drawn canvas by sortingOrder, each canvas's tree depth
// first in sibling order (later siblings on top), with RectMask2D clipping and Mask
// shapes. Only active-and-enabled components draw; a canvas not drawn draws nothing.
//
// Owned by the GraphicsSystem, with the painter and its renderer. Collection buffers are
// kept between frames.

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Painter.h"

struct SDL_Renderer;

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class Scene;
class SpriteMask;
class WorldRenderer;

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, std::filesystem::path contentRoot);

    // Draws the scene on a device of that size (not presented).
    void draw(const Scene& scene, int width, int height);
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
    void collect(GameObject& object, bool underCanvas);
    void drawWorld();
    void drawCanvas(const Canvas& canvas);
    void drawTree(GameObject& object, bool top);
    void drawGraphic(const Graphic& g);
    void collectMasked(GameObject& object, bool clipped, Rect clip);
    void drawMaskedItems(const Graphic& maskGraphic, std::size_t first);

    Painter painter_;
    std::vector<WorldRenderer*> world_;
    std::vector<SpriteMask*> spriteMasks_;
    std::vector<Canvas*> canvases_;
    std::vector<std::pair<int, std::size_t>> order_;  // canvas sorting order, position in canvases_
    std::vector<MaskedItem> maskedItems_;
};

}  // namespace platform
