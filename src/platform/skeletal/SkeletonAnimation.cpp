/*
 * Draws a skeletal character in the world by handing the shared player code its tint and a map
 * from skeleton pixels to world units.
 */
#include "platform/skeletal/SkeletonAnimation.h"

#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void SkeletonAnimation::visitFields(FieldVisitor& v) {
    WorldRenderer::visitFields(v);
    visitPlayerFields(v);
    v("color", color_);
}

Affine2 SkeletonAnimation::skeletonToSpace() const {
    // Without data the scale is 1/100, so no null pointer is read.
    const float unit = 1.0f / (data_ ? data_->pixelsPerUnit() : 100.0f);
    return transform().localToWorld() * Affine2::trs({}, 0, {unit, unit});
}

Rect SkeletonAnimation::worldBounds() const { return bounds(); }

void SkeletonAnimation::draw(Painter& painter) const { drawSlots(painter, color_); }

}  // namespace platform
