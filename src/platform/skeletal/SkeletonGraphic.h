#pragma once
// A skeletal character drawn on an interface canvas (SkeletonPlayer.h for what it plays).
// Its skeleton's origin sits on the pivot of the object's rectangle; one skeleton pixel is
// `scale` canvas pixels (times the object's scale). Drawn in the canvas's order like any
// other interface element, slots back to front, tinted by the colour. It does not catch
// pointer input unless raycastTarget is switched on.

#include "platform/render/Graphic.h"
#include "platform/skeletal/SkeletonPlayer.h"

namespace platform {

class SkeletonGraphic : public Graphic, public SkeletonPlayer {
public:
    SkeletonGraphic() { raycastTarget_ = false; }
    void visitFields(FieldVisitor& v) override;

    // Canvas pixels per skeleton pixel.
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s; }

    void draw(Painter& painter) const override;

    void OnEnabled() override { registerWithSystem(); }
    void OnDisabled() override { unregisterFromSystem(); }

protected:
    const Component& owner() const override { return *this; }
    Affine2 skeletonToSpace() const override;

private:
    float scale_ = 1;
};

}  // namespace platform
