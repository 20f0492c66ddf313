#pragma once
// Base of drawable interface elements (Image, Label): a colour and whether it catches
// pointer input (raycastTarget). Hit testing walks Graphics under drawn canvases.
// (Owned by the drawing code; the input code reads raycastTarget() and the rect.)

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Canvas;

class Graphic : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // The nearest Canvas above (or on) this object, or nullptr.
    Canvas* canvas() const;

protected:
    Color color_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

}  // namespace platform
