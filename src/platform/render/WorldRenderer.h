#pragma once
// Base of components drawn in the world through the main camera (SpriteRenderer,
// LineRenderer, and renderers of other subsystems such as skeletons). World renderers
// are drawn before every canvas, ordered by sortingOrder (higher on top), then by
// creation order. maskInteraction says whether the sprite masks of the scene (SpriteMask)
// limit where it shows. Only active-and-enabled renderers draw. Units: world units.

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Painter;

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class WorldRenderer : public Component {
public:
    WorldRenderer() : serial_(nextSerial_++) {}
    void visitFields(FieldVisitor& v) override;

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    MaskInteraction maskInteraction() const { return maskInteraction_; }
    void setMaskInteraction(MaskInteraction m) { maskInteraction_ = m; }
    // Creation order, for ties in sortingOrder.
    std::uint64_t serial() const { return serial_; }

    // World-space bounding box of what it draws.
    virtual Rect worldBounds() const = 0;
    // Draws itself; the painter's space is world space.
    virtual void draw(Painter& painter) const = 0;

protected:
    int sortingOrder_ = 0;
    MaskInteraction maskInteraction_ = MaskInteraction::None;

private:
    std::uint64_t serial_;
    static inline std::uint64_t nextSerial_ = 0;
};

}  // namespace platform
