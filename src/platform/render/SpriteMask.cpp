/*
 * Places a sprite's rectangle around its pivot, for both the mask's world bounds and the shape it
 * draws, so the two agree.
 */
#include "platform/render/SpriteMask.h"

#include "platform/render/Painter.h"
#include "platform/render/WorldBounds.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void SpriteMask::visitFields(FieldVisitor& v) { v("sprite", sprite_); }

Rect SpriteMask::localRect() const {
    if (!sprite_) return {};
    const Vec2 size = sprite_->sizeInUnits();
    // The pivot is a fraction of the size: size (2, 4) with pivot (0.5, 0.25) gives {-1, -1, 2,
    // 4}.
    return {-sprite_->pivot.x * size.x, -sprite_->pivot.y * size.y, size.x, size.y};
}

Rect SpriteMask::worldBounds() const { return boundsOf(transform().localToWorld(), localRect()); }

void SpriteMask::drawShape(Painter& painter) const {
    if (sprite_) painter.drawSprite(sprite_, transform().localToWorld(), localRect(), {1, 1, 1, 1});
}

}  // namespace platform
