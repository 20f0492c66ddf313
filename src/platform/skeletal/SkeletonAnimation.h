#pragma once
// A skeletal character drawn in the world (SkeletonPlayer.h for what it plays). Its
// skeleton's origin sits on the object's position; one skeleton pixel is
// 1 / pixelsPerUnit (of the skeleton file) world units, times the object's scale. Drawn
// among the world renderers by sortingOrder, slots back to front, tinted by `color`.

#include "platform/render/WorldRenderer.h"
#include "platform/skeletal/SkeletonPlayer.h"

namespace platform {

class SkeletonAnimation : public WorldRenderer, public SkeletonPlayer {
public:
    void visitFields(FieldVisitor& v) override;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    Rect worldBounds() const override;
    void draw(Painter& painter) const override;

    void OnEnabled() override { registerWithSystem(); }
    void OnDisabled() override { unregisterFromSystem(); }

protected:
    const Component& owner() const override { return *this; }
    Affine2 skeletonToSpace() const override;

private:
    Color color_{1, 1, 1, 1};
};

}  // namespace platform
