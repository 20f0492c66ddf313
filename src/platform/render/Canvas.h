#pragma once
// A drawing surface for interface objects: the root of a tree of RectTransforms that is
// drawn over the world in screen space. Switching a canvas off (setDrawn(false)) stops
// both its drawing and its input, while its objects stay active. Canvases are drawn in
// sortingOrder (higher on top); nested canvases can override the order.
// (Owned by the drawing code; the input code reads drawn() and sortingOrder().)

#include "platform/Component.h"

namespace platform {

class Canvas : public Component {
public:
    std::string_view typeName() const override { return "Canvas"; }
    void visitFields(FieldVisitor& v) override;

    bool drawn() const { return drawn_ && enabled(); }
    void setDrawn(bool drawn) { drawn_ = drawn; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }

    // Pixels of the design resolution per screen pixel are set by the canvas scaler.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float f) { scaleFactor_ = f; }

private:
    bool drawn_ = true;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
};

}  // namespace platform
