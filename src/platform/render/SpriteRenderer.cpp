/*
 * Draws a tinted sprite through the object's transform, with localRect as the shared source for
 * the drawn quad, the world bounds and the centre that screenPointOf uses.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Painter.h"
#include "platform/render/WorldBounds.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void SpriteRenderer::visitFields(FieldVisitor& v) {
    WorldRenderer::visitFields(v);
    v("sprite", sprite_);
    v("color", color_);
    v("flipX", flipX_);
    v("flipY", flipY_);
}

Rect SpriteRenderer::localRect() const {
    if (!sprite_) return {};
    const Vec2 size = sprite_->sizeInUnits();
    return {-sprite_->pivot.x * size.x, -sprite_->pivot.y * size.y, size.x, size.y};
}

Vec2 SpriteRenderer::worldCentre() const { return transform().transformPoint(localRect().center()); }

Rect SpriteRenderer::worldBounds() const { return boundsOf(transform().localToWorld(), localRect()); }

void SpriteRenderer::draw(Painter& painter) const {
    if (!sprite_) return;
    // The flips go only to the painter; localRect takes no account of them, so bounds and centre
    // stay the same when a sprite is flipped.
    painter.drawSprite(sprite_, transform().localToWorld(), localRect(), color_, {0, 0, 1, 1}, flipX_, flipY_);
}

}  // namespace platform
