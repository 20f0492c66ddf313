#pragma once
// Draws a sprite in the world at its object's transform: the picture's pivot sits on the
// object's position and one picture pixel is 1 / pixelsPerUnit world units (times the
// object's scale). The colour tints it (alpha fades it).

#include "platform/assets/Sprite.h"
#include "platform/render/WorldRenderer.h"

namespace platform {

class SpriteRenderer : public WorldRenderer {
public:
    void visitFields(FieldVisitor& v) override;

    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* s) { sprite_ = s; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { flipY_ = on; }

    // The sprite's rectangle in the object's local space (world units before scaling).
    Rect localRect() const;
    // Centre of the drawn sprite in world space.
    Vec2 worldCentre() const;
    Rect worldBounds() const override;
    void draw(Painter& painter) const override;

private:
    const Sprite* sprite_ = nullptr;
    Color color_{1, 1, 1, 1};
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace platform
