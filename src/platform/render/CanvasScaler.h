#pragma once
// Sets the scale factor of the canvas on its object, like phone interfaces do: with
// ScaleWithScreenSize the canvas is laid out for referenceResolution (canvas pixels) and
// scaled to the screen, matching its width (matchWidthOrHeight 0), its height (1) or a
// blend between them (in log space, so 0.5 keeps the area ratio); ConstantPixelSize uses
// a fixed scaleFactor. The graphics system applies it each frame before layout.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;

    // The canvas scale factor for a screen of that size in pixels.
    float scaleFor(Vec2 screenSize) const;
};

}  // namespace platform
