/*
 * Draws a skeletal character on an interface canvas: it visits the player's fields beside the
 * graphic's own and hands the player code its map and tint.
 */
#include "platform/skeletal/SkeletonGraphic.h"

#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void SkeletonGraphic::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    visitPlayerFields(v);
    v("scale", scale_);
}

Affine2 SkeletonGraphic::skeletonToSpace() const {
    return transform().localToWorld() * Affine2::trs({}, 0, {scale_, scale_});
}

void SkeletonGraphic::draw(Painter& painter) const { drawSlots(painter, color_); }

}  // namespace platform
