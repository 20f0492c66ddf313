/*
 * Turns a list of 3D points into a flat stroke. Bounds and drawing both drop z and pick the same
 * matrix: identity for world-space points, otherwise the object's local-to-world. Both work from
 * the current points on each call, so edits need no invalidation.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Painter.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void LineRenderer::visitFields(FieldVisitor& v) {
    WorldRenderer::visitFields(v);
    v("positions", positions_);
    v("width", width_);
    v("color", color_);
    v("loop", loop_);
    v("useWorldSpace", useWorldSpace_);
}

// Clamped before the cast, since a negative count would become a huge size.
void LineRenderer::setPositionCount(int count) { positions_.resize(std::size_t(std::max(count, 0))); }

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: position index " + std::to_string(index) + " out of range");
        return {};
    }
    return positions_[std::size_t(index)];
}

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: position index " + std::to_string(index) + " out of range");
        return;
    }
    positions_[std::size_t(index)] = position;
}

Rect LineRenderer::worldBounds() const {
    if (positions_.empty()) return {};
    const Affine2 m = useWorldSpace_ ? Affine2{} : transform().localToWorld();
    // Starting from the first point keeps the origin out of the box.
    Vec2 lo = m.apply(positions_[0].xy()), hi = lo;
    for (const Vec3& p : positions_) {
        const Vec2 w = m.apply(p.xy());
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    const float h = width_ / 2;
    // Points (0,0) and (4,2) in world space with width 2 give {-1, -1, 6, 4}.
    return {lo.x - h, lo.y - h, hi.x - lo.x + width_, hi.y - lo.y + width_};
}

void LineRenderer::draw(Painter& painter) const {
    // Clearing keeps the capacity, so repeated draws reuse the allocation.
    scratch_.clear();
    for (const Vec3& p : positions_) scratch_.push_back(p.xy());
    painter.drawPolyline(useWorldSpace_ ? Affine2{} : transform().localToWorld(), scratch_, width_, color_, loop_);
}

}  // namespace platform
