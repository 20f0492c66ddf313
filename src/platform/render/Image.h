#pragma once
// An interface picture filling its RectTransform: a sprite (or a plain rectangle of its
// colour without one) tinted by the colour. Filled images draw only fillAmount (0..1)
// of themselves: Horizontal from the left (origin 0) or right (1), Vertical from the
// bottom (0) or top (1), Radial360 around the centre starting at the bottom (0), right
// (1), top (2) or left (3), clockwise or not. preserveAspect fits the sprite inside the
// rectangle without stretching it. Sliced images stretch only the middle of the sprite: a
// border of sliceBorder sprite pixels on each side (its rounded corners and rims) keeps
// its shape, drawn sliceScale canvas pixels per sprite pixel, so a panel keeps thin, even
// rims at any size and shape (the border shrinks to fit a rectangle smaller than two).
//
// The stencil comparison says how masks above it (Mask) treat it: Equal (the usual)
// shows it only inside the mask, NotEqual only outside (an inverted, cut-out image),
// Always ignores masks. Outside any mask the image is drawn whole.

#include "platform/assets/Sprite.h"
#include "platform/render/Graphic.h"

namespace platform {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class StencilComparison { Equal, NotEqual, Always };

class Image : public Graphic {
public:
    void visitFields(FieldVisitor& v) override;

    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* s) { sprite_ = s; }
    ImageType type() const { return type_; }
    void setType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    // Fraction drawn when Filled, clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { fillClockwise_ = on; }
    // Sliced: the border on every side, in sprite pixels, and its size on the canvas per
    // sprite pixel.
    float sliceBorder() const { return sliceBorder_; }
    void setSliceBorder(float spritePixels) { sliceBorder_ = spritePixels; }
    float sliceScale() const { return sliceScale_; }
    void setSliceScale(float canvasPerSpritePixel) { sliceScale_ = canvasPerSpritePixel; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }
    StencilComparison stencilComparison() const { return stencilComparison_; }
    void setStencilComparison(StencilComparison c) { stencilComparison_ = c; }

    // The rectangle drawn, in the object's local space (canvas pixels).
    Rect drawRect() const;
    void draw(Painter& painter) const override;

private:
    void drawSliced(Painter& painter, const Affine2& m, Rect r) const;

    const Sprite* sprite_ = nullptr;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float sliceBorder_ = 0;
    float sliceScale_ = 1;
    bool preserveAspect_ = false;
    StencilComparison stencilComparison_ = StencilComparison::Equal;
};

}  // namespace platform
