/*
 * Walks the scene depth first and keeps the best graphic found so far under the point. Each object
 * inherits a Frame by value, so a canvas changes the drawing order for its own subtree and not for
 * its siblings. The candidate, its order and the converted points live in members that raycast
 * resets, so one instance serves one raycast at a time.
 */
#include "platform/ui/InterfaceRaycaster.h"

#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"
#include "platform/render/Image.h"
#include "platform/render/Mask.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace platform {

InterfaceRaycaster::Hit InterfaceRaycaster::raycast(const Scene& scene, Vec2 screenPoint) {
    screen_ = screenPoint;
    // Cached points belong to the previous screen point and must not outlive it.
    points_.clear();
    best_ = {};
    bestOrder_ = 0;
    for (const auto& child : scene.root().children()) visit(*child, {nullptr, nullptr, 0});
    return best_;
}

void InterfaceRaycaster::visit(const GameObject& object, Frame frame) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        if (!canvas->drawn()) return;  // neither it nor anything under it takes input
        const bool ownOrder = frame.canvas == nullptr || canvas->overrideSorting();
        // root stays the outermost canvas, while canvas and perhaps the order change. A nested
        // canvas without overrideSorting keeps the inherited order, whatever its own sortingOrder
        // says.
        frame = {canvas, frame.root ? frame.root : canvas, ownOrder ? canvas->sortingOrder() : frame.order};
    }
    if (frame.canvas) {
        if (const RectTransform* rect = object.rectTransform()) {
            for (const auto& c : object.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->isActiveAndEnabled() || !g->raycastTarget()) continue;
                // Later in scene order draws on top, so ties go to the later element.
                if (best_ && frame.order < bestOrder_) break;
                const Vec2 p = pointFor(*frame.root);
                if (!rect->containsWorldPoint(p) || !insideMasks(object, *g, p)) continue;
                best_ = {g, frame.canvas, p};
                bestOrder_ = frame.order;
                // One hit per object is enough: its components share the same rectangle and order.
                break;
            }
        }
    }
    for (const auto& child : object.children()) visit(*child, frame);
}

// Climbs from the object through its ancestors, and every mask that applies must accept the point.
// Equal needs the point inside each Mask, Always ignores Mask, and any other comparison needs it
// outside. RectMask2D clips in all three cases, including one on the object itself, whereas a Mask
// does not clip its own object.
bool InterfaceRaycaster::insideMasks(const GameObject& object, const Graphic& graphic, Vec2 canvasPoint) const {
    if (!graphic.maskable()) return true;
    StencilComparison comparison = StencilComparison::Equal;
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) comparison = image->stencilComparison();
    for (const GameObject* o = &object; o; o = o->parent()) {
        const RectTransform* rect = o->rectTransform();
        if (!rect) break;  // left the canvas
        if (const RectMask2D* m = o->getComponent<RectMask2D>(); m && m->isActiveAndEnabled())
            if (!rect->containsWorldPoint(canvasPoint)) return false;
        if (comparison == StencilComparison::Always) continue;
        // A Mask clips to its own graphic's shape; its rectangle stands for that here.
        if (const Mask* m = o->getComponent<Mask>(); m && m->isActiveAndEnabled() && o != &object) {
            const bool inside = rect->containsWorldPoint(canvasPoint);
            if (inside != (comparison == StencilComparison::Equal)) return false;
        }
    }
    return true;
}

// Converts the screen point once for each root canvas; later graphics under that root reuse the
// result.
Vec2 InterfaceRaycaster::pointFor(const Canvas& root) {
    for (const CanvasPoint& cp : points_)
        if (cp.root == &root) return cp.point;
    const Vec2 p = screenToCanvas(root, screen_);
    points_.push_back({&root, p});
    return p;
}

}  // namespace platform
