#pragma once
// A drawing surface for interface objects: the root of a tree of RectTransforms that is
// drawn over the world in screen space. Switching a canvas off (setDrawn(false)) stops
// both its drawing and its input, while its objects stay active. Canvases are drawn in
// sortingOrder (higher on top, ties in scene order); a nested canvas is drawn with its
// parent unless overrideSorting puts it in the order by its own sortingOrder.
//
// A root canvas's rectangle is sized by the graphics system every frame to cover the
// screen: screen size / scaleFactor canvas pixels (a CanvasScaler sets the factor).
// (Owned by the drawing code; the input code reads drawn() and sortingOrder().)

#include "platform/scene/Component.h"

namespace platform {

class Canvas : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    bool drawn() const { return drawn_ && enabled(); }
    void setDrawn(bool drawn) { drawn_ = drawn; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool on) { overrideSorting_ = on; }

    // Screen pixels per canvas pixel, set by the canvas scaler (1 without one).
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float f) { scaleFactor_ = f > 1e-4f ? f : 1e-4f; }

    // The outermost canvas this one is nested in (itself for a root canvas).
    const Canvas& rootCanvas() const;
    bool isRootCanvas() const { return &rootCanvas() == this; }
    // Drawn, and every canvas it is nested in drawn too, and its object active.
    bool drawnInHierarchy() const;

private:
    bool drawn_ = true;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
};

}  // namespace platform
