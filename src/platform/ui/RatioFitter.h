#pragma once
// Keeps its object's rectangle at one ratio of width to height. Modes:
//   WidthControlsHeight / HeightControlsWidth: the other side follows the one kept;
//   FitInParent: the largest rectangle of that ratio inside the parent;
//   EnvelopeParent: the smallest one that covers the parent (a cover fit: the picture
//     fills the screen at every shape, its overflow cut off at two edges).
// In both parent modes the rectangle is placed at its pivot: the pivot lands on the same
// point of the parent (its anchors are set to the pivot, its anchored position to zero).
// The default pivot (0.5, 0.5) centres it and cuts the overflow evenly; a pivot of
// (0.5, 0) keeps its bottom edge on the parent's, so a cover cuts only the top off (the
// sky, not the pond in the foreground).
// With scaleContent on (FitInParent and EnvelopeParent only) the rectangle keeps its
// authored size and the fitter sets the object's uniform scale instead, so children laid
// out on the picture in its own pixels (a tap spot on a tree, a prop on a hill) scale and
// move with it; the ratio is then the authored size's and `ratio` is not read.
//
// Usage, for a background that must leave no bands between 4:3 and 21:9: author the
// picture at its own size and ratio in a parent that covers the screen (a page, a root
// canvas), and add
//     {"type": "RatioFitter", "ratioMode": "EnvelopeParent", "ratio": 1.7766}
// or, to carry children drawn in the picture's pixels with it,
//     {"type": "RatioFitter", "ratioMode": "EnvelopeParent", "scaleContent": true}
// On the 1280×720 reference canvas (match 0.5) a screen is about 1108×831 at 4:3 and
// 1413×652 at 21:9: a centred 16:9 cover loses about an eighth of its width at each side
// on 4:3 and a tenth of its height at top and bottom on 21:9. Keep what must always be
// seen (hippos, a whole pond) out of those strips.
//
// Applied every frame by the UiSystem before fitters and layout groups (outermost first),
// so it follows the screen's shape and any resize. It changes the anchors, anchored
// position and size (or the scale) of its own rectangle; without a rect parent it does
// nothing in the parent modes. Editor fields: ratioMode, ratio, scaleContent.

#include "platform/scene/Component.h"

namespace platform {

enum class RatioMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class RatioFitter final : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    RatioMode ratioMode() const { return mode_; }
    void setRatioMode(RatioMode m) { mode_ = m; }
    // Width / height; values at or below zero count as 1.
    float ratio() const { return ratio_; }
    void setRatio(float widthOverHeight) { ratio_ = widthOverHeight; }
    bool scaleContent() const { return scaleContent_; }
    void setScaleContent(bool on) { scaleContent_ = on; }

    // Fits the rectangle now.
    void fit();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    RatioMode mode_ = RatioMode::None;
    float ratio_ = 1;
    bool scaleContent_ = false;
};

}  // namespace platform
