#pragma once
// The transform of an interface object: a rectangle placed in its parent's rectangle by
// anchors (0..1 of the parent's size), a pivot (0..1 of its own size) and an anchored
// position (pixels from the anchor reference point to the pivot). The size is the
// anchors' span of the parent plus sizeDelta. A rect without a rect parent (a canvas
// root) is centred on its origin with size sizeDelta. Units: canvas pixels, y up.

#include "platform/scene/Transform.h"

namespace platform {

class RectTransform : public Transform {
public:
    void visitFields(FieldVisitor& v) override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }

    // Size in pixels, and the rectangle in this object's local space.
    Vec2 size() const;
    void setSize(Vec2 size);  // adjusts sizeDelta
    Rect rect() const;
    // The four corners in world space (canvas space), bottom-left first, counter-clockwise.
    void worldCorners(Vec2 out[4]) const;
    // Whether a world (canvas) point lies inside the rectangle.
    bool containsWorldPoint(Vec2 world) const;

    Vec3 localPosition() const override;
    void setLocalPosition(Vec3 p) override;

private:
    Rect parentRect() const;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{};
};

}  // namespace platform
