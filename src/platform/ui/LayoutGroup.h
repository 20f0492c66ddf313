#pragma once
// Base of the layout groups: places the active children of its object (those with a
// RectTransform) inside the object's rectangle less the padding, aligned by
// childAlignment. Children keep their own sizes unless the group sets them (the grid);
// scale is not taken into account. A placed child is anchored to the parent's top-left
// corner (its size is kept), so the group fully owns the children's positions: move a
// child by deactivating it or taking it out of the group's object.
//
// The UiSystem lays groups out every frame in afterUpdate; rebuild() does it at once, for
// code that reads the children's positions in the same frame.
// Units: canvas pixels. Editor fields: padding {left, right, top, bottom}, childAlignment.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class RectTransform;

struct RectPadding {
    int left = 0, right = 0, top = 0, bottom = 0;
    void visitFields(FieldVisitor& v);
    bool operator==(const RectPadding&) const = default;
};

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    const RectPadding& padding() const { return padding_; }
    void setPadding(RectPadding p) { padding_ = p; }
    ChildAlignment childAlignment() const { return alignment_; }
    void setChildAlignment(ChildAlignment a) { alignment_ = a; }

    // The size the children need: their extent plus padding and spacing (canvas pixels).
    Vec2 preferredSize() const;
    // Places the children now.
    void rebuild();

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    virtual void arrange(const std::vector<RectTransform*>& children, Vec2 size) = 0;
    virtual Vec2 measure(const std::vector<RectTransform*>& children, Vec2 size) const = 0;
    // The active children that take part, in sibling order (reused scratch vector).
    const std::vector<RectTransform*>& layoutChildren() const;
    // Alignment as fractions of the free space: x from the left, y from the top.
    Vec2 alignmentFactor() const;
    // Puts a child's rectangle with its top-left corner `offset` pixels right of and below
    // the group's top-left corner, at `size`.
    static void place(RectTransform& child, Vec2 offset, Vec2 size);
    Vec2 ownSize() const;

    RectPadding padding_;
    ChildAlignment alignment_ = ChildAlignment::UpperLeft;

private:
    mutable std::vector<RectTransform*> children_;
};

}  // namespace platform
