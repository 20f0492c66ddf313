#pragma once
// The screen and the conversions between its pixels and the spaces objects live in.
// Screen pixels: origin at the bottom-left corner of the drawable area, y up, the size
// of the window's drawable area (or of the headless surface). Canvas space: the world
// space of interface objects, in canvas pixels (what RectTransform::containsWorldPoint
// takes). World space: world units, seen through the main Camera (Camera.h).
//
// The size comes from the running engine's GraphicsSystem; without one (an engine set up
// without drawing) it is PlatformConfig's default size.

#include <optional>

#include "platform/core/Math.h"

namespace platform {

class Canvas;
class GameObject;
class RectTransform;

class Screen {
public:
    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // A point in SDL window coordinates (points from the top-left, y down, as mouse and
    // touch events give them) in screen pixels.
    static Vec2 fromWindowPoint(Vec2 windowPoint);
};

// Canvas space of `canvas` (its root canvas, for a nested one) ↔ screen pixels. The root
// canvas's rectangle covers the screen, scaled by the canvas's scale factor.
Vec2 canvasToScreen(const Canvas& canvas, Vec2 canvasPoint);
Vec2 screenToCanvas(const Canvas& canvas, Vec2 screenPoint);

// A screen point in the local space of an interface rectangle (the plane of that
// rectangle), in canvas pixels relative to its pivot; nullopt if it has no canvas.
std::optional<Vec2> screenToRectLocal(const RectTransform& rect, Vec2 screenPoint);

// Where an object shows on screen, in screen pixels: the centre of its interface
// rectangle, else of its sprite, else its position. nullopt when it is not shown: inactive,
// under a canvas that is not drawn, world object without a main camera, or off screen.
std::optional<Vec2> screenPointOf(const GameObject& object);

}  // namespace platform
