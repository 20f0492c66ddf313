/*
 * Measures and places children in one line, with the same code for rows and columns: along and
 * across pick the part of a size that runs with the line or athwart it. measure and arrange add up
 * the line's length in the same way, so a change to spacing or padding in one must be made in the
 * other. Children keep their own sizes; what arrange computes is their offsets.
 */
#include "platform/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {
namespace {

// Along/across components of a size for a line on this axis.
float along(Vec2 v, bool vertical) { return vertical ? v.y : v.x; }
float across(Vec2 v, bool vertical) { return vertical ? v.x : v.y; }

}  // namespace

void LinearLayoutGroup::visitFields(FieldVisitor& v) {
    LayoutGroup::visitFields(v);
    v("spacing", spacing_);
}

Vec2 LinearLayoutGroup::measure(const std::vector<RectTransform*>& children, Vec2) const {
    float length = 0, thickness = 0;
    for (const RectTransform* c : children) {
        const Vec2 s = c->size();
        length += along(s, vertical_);
        thickness = std::max(thickness, across(s, vertical_));
    }
    // Gaps lie between children only: three children 100 long at spacing 10 need 320. The test
    // also keeps the unsigned size() - 1 from wrapping round on an empty list.
    if (children.size() > 1) length += spacing_ * static_cast<float>(children.size() - 1);
    const float padX = static_cast<float>(padding_.left + padding_.right);
    const float padY = static_cast<float>(padding_.top + padding_.bottom);
    return vertical_ ? Vec2{thickness + padX, length + padY} : Vec2{length + padX, thickness + padY};
}

void LinearLayoutGroup::arrange(const std::vector<RectTransform*>& children, Vec2 size) {
    const Vec2 inner{size.x - static_cast<float>(padding_.left + padding_.right),
                     size.y - static_cast<float>(padding_.top + padding_.bottom)};
    float length = children.empty() ? 0 : spacing_ * static_cast<float>(children.size() - 1);
    for (const RectTransform* c : children) length += along(c->size(), vertical_);
    // Free space may be negative: a 320 line in a 200 space at factor 0.5 starts 60 before the
    // padded edge and overhangs both ends equally.
    const Vec2 align = alignmentFactor();
    const Vec2 start{static_cast<float>(padding_.left), static_cast<float>(padding_.top)};
    // The free space along the line places the whole line; across it, each child.
    float cursor = vertical_ ? start.y + (inner.y - length) * align.y : start.x + (inner.x - length) * align.x;
    for (RectTransform* c : children) {
        const Vec2 s = c->size();
        if (vertical_) {
            place(*c, {start.x + (inner.x - s.x) * align.x, cursor}, s);
            cursor += s.y + spacing_;
        } else {
            place(*c, {cursor, start.y + (inner.y - s.y) * align.y}, s);
            cursor += s.x + spacing_;
        }
    }
}

}  // namespace platform
