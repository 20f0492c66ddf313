#pragma once
// Finds the top-most interface element under a screen point: the Graphic with
// raycastTarget on, active and enabled, whose rectangle contains the point, under a canvas
// that is drawn (a canvas switched off, or under one that is, takes no input). "Top-most"
// follows the drawing order: higher canvas sortingOrder first (nested canvases share
// their parent's order unless they override it), then later in scene order. Whatever
// that element is, nothing below it is hit, so an enabled image over a screen blocks it.
// Maskable elements are hit only inside the rectangles of the masks above them.
//
// Stateless; the walk allocates only while its scratch vector grows.

#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class Scene;

class InterfaceRaycaster {
public:
    struct Hit {
        Graphic* graphic = nullptr;
        const Canvas* canvas = nullptr;  // the canvas the element is drawn with
        Vec2 canvasPoint;                // the screen point in that canvas's space
        explicit operator bool() const { return graphic != nullptr; }
    };

    // Screen point in pixels (origin bottom-left, y up).
    Hit raycast(const Scene& scene, Vec2 screenPoint);

private:
    struct Frame {
        const Canvas* canvas;  // nearest canvas
        const Canvas* root;    // outermost canvas, whose space points are in
        int order;
    };
    void visit(const GameObject& object, Frame frame);
    bool insideMasks(const GameObject& object, const Graphic& graphic, Vec2 canvasPoint) const;
    Vec2 pointFor(const Canvas& root);

    struct CanvasPoint {
        const Canvas* root;
        Vec2 point;
    };
    Vec2 screen_;
    std::vector<CanvasPoint> points_;
    Hit best_;
    int bestOrder_ = 0;
};

}  // namespace platform
