#pragma once
// Common base of HorizontalLayoutGroup and VerticalLayoutGroup: the children in one line
// along the group's axis, `spacing` pixels apart, the line aligned in the padded
// rectangle by childAlignment, each child aligned across the line the same way.
// Editor fields: those of LayoutGroup, and spacing (canvas pixels).

#include "platform/ui/LayoutGroup.h"

namespace platform {

class LinearLayoutGroup : public LayoutGroup {
public:
    void visitFields(FieldVisitor& v) override;

    float spacing() const { return spacing_; }
    void setSpacing(float s) { spacing_ = s; }
    bool isVertical() const { return vertical_; }

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
    void arrange(const std::vector<RectTransform*>& children, Vec2 size) override;
    Vec2 measure(const std::vector<RectTransform*>& children, Vec2 size) const override;

private:
    bool vertical_;
    float spacing_ = 0;
};

}  // namespace platform
