/*
 * Holds what the layout groups share: gathering the children, turning the alignment into factors
 * and placing a child. preferredSize and rebuild pass the same children and own size to the
 * subclass's measure and arrange. While enabled, the group is registered with the UiSystem, if
 * there is one.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/ui/UiSystem.h"

template <>
struct platform::EnumNames<platform::ChildAlignment> {
    // alignmentFactor does arithmetic on these values, so they must stay three to a row.
    static constexpr EnumEntry entries[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

namespace platform {

void RectPadding::visitFields(FieldVisitor& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
}

void LayoutGroup::visitFields(FieldVisitor& v) {
    v("padding", padding_);
    v("childAlignment", alignment_);
}

void LayoutGroup::OnEnabled() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->add(*this);
}

void LayoutGroup::OnDisabled() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->remove(*this);
}

Vec2 LayoutGroup::preferredSize() const { return measure(layoutChildren(), ownSize()); }

void LayoutGroup::rebuild() {
    if (!gameObject().rectTransform()) return;
    arrange(layoutChildren(), ownSize());
}

Vec2 LayoutGroup::ownSize() const {
    const RectTransform* rt = gameObject().rectTransform();
    return rt ? rt->size() : Vec2{};
}

// Refills and returns one shared vector, so the next call overwrites the result of the last.
// Inactive children, those being destroyed and those without a RectTransform take up no slot.
const std::vector<RectTransform*>& LayoutGroup::layoutChildren() const {
    children_.clear();
    for (const auto& child : gameObject().children())
        if (child->activeSelf() && !child->isDestroying())
            if (RectTransform* rt = child->rectTransform()) children_.push_back(rt);
    return children_;
}

Vec2 LayoutGroup::alignmentFactor() const {
    const int a = static_cast<int>(alignment_);
    // MiddleRight is 5, which gives column 2 and row 1, so the factors are 1 and 0.5.
    const int column = a % 3, row = a / 3;  // alignments go left to right, then top to bottom
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

// The offset runs down from the parent's top-left corner, while anchored positions run up and
// refer to the pivot. Offset {10, 20} and size {100, 50} with a centred pivot give x = 10 + 50 =
// 60 and y = -(20 + 25) = -45.
void LayoutGroup::place(RectTransform& child, Vec2 offset, Vec2 size) {
    const Vec2 corner{0, 1};
    if (child.anchorMin() != corner || child.anchorMax() != corner) child.setAnchors(corner, corner);
    // With both anchors on one point, the size delta is the child's whole size.
    child.setSizeDelta(size);
    const Vec2 pivot = child.pivot();
    child.setAnchoredPosition({offset.x + pivot.x * size.x, -(offset.y + (1 - pivot.y) * size.y)});
}

}  // namespace platform
