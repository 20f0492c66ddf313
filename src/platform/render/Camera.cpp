/*
 * Picks the scene's main camera and converts between world units and screen pixels for a view
 * centred on the camera's transform. Both conversions use pixelsPerUnit(), which depends on the
 * screen's height alone, so they undo each other and a wider screen shows more of the world. The
 * camera's rotation plays no part.
 */
#include "platform/render/Camera.h"

#include "platform/Engine.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void Camera::visitFields(FieldVisitor& v) {
    v("orthographicSize", orthographicSize_);
    v("backgroundColor", backgroundColor_);
}

namespace {

// Depth first over active objects; stops at the first tagged camera.
void findCameras(const GameObject& o, Camera*& first, Camera*& tagged) {
    // An inactive object hides its whole subtree.
    if (tagged || !o.activeInHierarchy()) return;
    if (Camera* c = o.getComponent<Camera>(); c && c->isActiveAndEnabled()) {
        if (o.compareTag("MainCamera")) {
            tagged = c;
            return;
        }
        // Only a fallback, so the search goes on: a tagged camera found later still wins.
        if (!first) first = c;
    }
    for (const auto& child : o.children()) findCameras(*child, first, tagged);
}

}  // namespace

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (const auto& child : engine->scene().root().children()) findCameras(*child, first, tagged);
    return tagged ? tagged : first;
}

float Camera::aspect() const {
    const Vec2 s = Screen::size();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

// orthographicSize_ is half the visible height: 5 on a screen 1080 pixels high gives 1080 / 10 =
// 108.
float Camera::pixelsPerUnit() const { return Screen::size().y / (2 * orthographicSize_); }

Vec2 Camera::worldToScreen(Vec2 world) const {
    const Vec2 centre = transform().position().xy();
    return (world - centre) * pixelsPerUnit() + Screen::size() * 0.5f;
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    const Vec2 centre = transform().position().xy();
    return centre + (screen - Screen::size() * 0.5f) / pixelsPerUnit();
}

Rect Camera::viewRect() const {
    // Screen (0, 0) maps to the smallest visible world x and y, which makes it the rectangle's
    // origin.
    const Vec2 lo = screenToWorld({0, 0});
    const Vec2 hi = screenToWorld(Screen::size());
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace platform
