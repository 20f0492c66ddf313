/*
 * Converts points between window, screen, canvas and rectangle spaces, with the root canvas as the
 * hinge of each canvas conversion. canvasToScreen and screenToCanvas undo each other because both
 * measure from the same rootRect corner and use the same scale factor. screenPointOf builds on
 * them for interface objects and on the main camera for world objects, then rejects points off
 * screen.
 */
#include "platform/render/Screen.h"

#include "platform/Engine.h"
#include "platform/PlatformConfig.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

namespace platform {
namespace {

const GraphicsSystem* graphics() {
    const Engine* e = Engine::currentOrNull();
    return e ? e->system<GraphicsSystem>() : nullptr;
}

// The root canvas's rectangle in its own local space.
Rect rootRect(const Canvas& root) {
    // Without a RectTransform the rectangle is centred on the origin and sized so that multiplying
    // by the scale factor gives the screen size back: an 800x600 screen at factor 2 gives {-200,
    // -150, 400, 300}.
    if (const RectTransform* rt = root.gameObject().rectTransform()) return rt->rect();
    const Vec2 s = Screen::size() / root.scaleFactor();
    return {-s.x / 2, -s.y / 2, s.x, s.y};
}

}  // namespace

int Screen::width() {
    const GraphicsSystem* g = graphics();
    return g ? g->width() : PlatformConfig{}.width;
}

int Screen::height() {
    const GraphicsSystem* g = graphics();
    return g ? g->height() : PlatformConfig{}.height;
}

Vec2 Screen::fromWindowPoint(Vec2 p) {
    const GraphicsSystem* g = graphics();
    const Window* w = g ? g->window() : nullptr;
    float sx = 1, sy = 1;
    // A window reporting no size in points keeps the scale at 1, which avoids dividing by zero.
    if (w && w->pointWidth() > 0 && w->pointHeight() > 0) {
        sx = float(w->drawableWidth()) / float(w->pointWidth());
        sy = float(w->drawableHeight()) / float(w->pointHeight());
    }
    // Letterboxed, the game's screen is a band of the output.
    const DeviceRect area = g ? g->gameArea() : DeviceRect{0, 0, width(), height()};
    // The y axis flips about the area's bottom edge. With a 400x300 point window, an 800x600
    // drawable and a game area filling it, (100, 50) becomes (200, 600 - 100) = (200, 500). Points
    // outside the game area give results outside the screen, as nothing is clamped.
    return {p.x * sx - float(area.x), float(area.y + area.h) - p.y * sy};
}

Vec2 canvasToScreen(const Canvas& canvas, Vec2 canvasPoint) {
    const Canvas& root = canvas.rootCanvas();
    const Vec2 local = root.transform().inverseTransformPoint(canvasPoint);
    return (local - rootRect(root).min()) * root.scaleFactor();
}

Vec2 screenToCanvas(const Canvas& canvas, Vec2 screenPoint) {
    const Canvas& root = canvas.rootCanvas();
    const Vec2 local = rootRect(root).min() + screenPoint / root.scaleFactor();
    return root.transform().transformPoint(local);
}

std::optional<Vec2> screenToRectLocal(const RectTransform& rect, Vec2 screenPoint) {
    const Canvas* c = rect.gameObject().getComponentInParent<Canvas>();
    if (!c) return std::nullopt;
    return rect.inverseTransformPoint(screenToCanvas(*c, screenPoint));
}

std::optional<Vec2> screenPointOf(const GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    std::optional<Vec2> p;
    const RectTransform* rt = object.rectTransform();
    const Canvas* canvas = rt ? object.getComponentInParent<Canvas>() : nullptr;
    if (canvas) {
        if (!canvas->drawnInHierarchy()) return std::nullopt;
        p = canvasToScreen(*canvas, rt->transformPoint(rt->rect().center()));
    } else {
        const Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        Vec2 world = object.transform().position().xy();
        // A renderer without a sprite falls through to the object's own position.
        if (const SpriteRenderer* sr = object.getComponent<SpriteRenderer>(); sr && sr->sprite())
            world = sr->worldCentre();
        p = cam->worldToScreen(world);
    }
    const Vec2 s = Screen::size();
    // Points exactly on an edge still count as on screen.
    if (p->x < 0 || p->y < 0 || p->x > s.x || p->y > s.y) return std::nullopt;
    return p;
}

}  // namespace platform
