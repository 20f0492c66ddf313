/*
 * Turns a screen size into a canvas scale factor, either fixed or blended from the width and
 * height ratios.
 */
#include "platform/render/CanvasScaler.h"

#include <cmath>

#include "platform/serialize/FieldVisitor.h"

template <>
struct platform::EnumNames<platform::ScaleMode> {
    static constexpr EnumEntry entries[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
};

namespace platform {

void CanvasScaler::visitFields(FieldVisitor& v) {
    v("uiScaleMode", uiScaleMode);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
}

float CanvasScaler::scaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // A zero reference would divide by zero and log2 needs a positive ratio, so such sizes leave
    // the canvas unscaled.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    // With a 1920x1080 reference, a 3840x1080 screen gives w = 1 and h = 0; match 0.5 then yields
    // 2^0.5, about 1.41.
    return std::exp2(w + (h - w) * match);
}

}  // namespace platform
