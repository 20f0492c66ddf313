#pragma once
// A sprite-shaped mask in the world: sprite renderers whose maskInteraction is
// VisibleInsideMask show only where an active-and-enabled sprite mask covers (their
// union), VisibleOutsideMask ones only where none does. The mask itself is not drawn.

#include "platform/assets/Sprite.h"
#include "platform/scene/Component.h"

namespace platform {

class Painter;

class SpriteMask : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* s) { sprite_ = s; }

    Rect localRect() const;
    Rect worldBounds() const;
    // Draws the mask shape (the painter's ink decides how).
    void drawShape(Painter& painter) const;

private:
    const Sprite* sprite_ = nullptr;
};

}  // namespace platform
