#pragma once
// Base of drawable interface elements (Image, Label): a colour, whether it catches
// pointer input (raycastTarget) and whether masks above it clip it (maskable). Hit
// testing walks Graphics under drawn canvases. The drawing code calls draw() in canvas
// space (canvas pixels) during the render phase; subclasses add their geometry there.
// (Owned by the drawing code; the input code reads raycastTarget() and the rect.)

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class Painter;

class Graphic : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // Whether a Mask or RectMask2D above it clips it.
    bool maskable() const { return maskable_; }
    void setMaskable(bool on) { maskable_ = on; }
    // The nearest Canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;

    // Adds this element's geometry to the painter, whose space is canvas space.
    virtual void draw(Painter& painter) const = 0;

protected:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
    bool maskable_ = true;
};

}  // namespace platform
