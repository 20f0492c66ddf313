/*
 * Sets a rectangle's size, or its scale, so that it keeps a ratio against itself or its parent.
 * While enabled the component is registered with the UiSystem, and fit works out the wanted values
 * afresh at each call from the current sizes. Setters are called only when a value differs, so
 * repeated calls on a settled layout write nothing.
 */
#include "platform/ui/RatioFitter.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/ui/UiSystem.h"

// Each number must equal the value of that enumerator in RatioMode, so adding or reordering modes
// means changing this table too.
template <>
struct platform::EnumNames<platform::RatioMode> {
    static constexpr EnumEntry entries[] = {
        {"None", 0}, {"WidthControlsHeight", 1}, {"HeightControlsWidth", 2}, {"FitInParent", 3}, {"EnvelopeParent", 4}};
};

namespace platform {

void RatioFitter::visitFields(FieldVisitor& v) {
    v("ratioMode", mode_);
    v("ratio", ratio_);
    v("scaleContent", scaleContent_);
}

void RatioFitter::OnEnabled() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->add(*this);
}

void RatioFitter::OnDisabled() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->remove(*this);
}

namespace {

// Puts the rectangle's pivot on the same point of its parent.
void placeAtPivot(RectTransform& rt) {
    const Vec2 pivot = rt.pivot();
    if (rt.anchorMin() != pivot || rt.anchorMax() != pivot) rt.setAnchors(pivot, pivot);
    if (rt.anchoredPosition() != Vec2{}) rt.setAnchoredPosition({});
}

}  // namespace

void RatioFitter::fit() {
    RectTransform* rt = gameObject().rectTransform();
    if (!rt || mode_ == RatioMode::None) return;
    const float ratio = ratio_ > 0 ? ratio_ : 1;
    const Vec2 size = rt->size();
    if (mode_ == RatioMode::WidthControlsHeight || mode_ == RatioMode::HeightControlsWidth) {
        const Vec2 wanted =
            mode_ == RatioMode::WidthControlsHeight ? Vec2{size.x, size.x / ratio} : Vec2{size.y * ratio, size.y};
        if (wanted != size) rt->setSize(wanted);
        return;
    }
    const GameObject* parent = gameObject().parent();
    const RectTransform* prt = parent ? parent->rectTransform() : nullptr;
    if (!prt) return;
    const Vec2 room = prt->size();
    // A parent without area has no ratio, and dividing by its height would fail.
    if (room.x <= 0 || room.y <= 0) return;
    const bool envelope = mode_ == RatioMode::EnvelopeParent;
    // Comes before sizeDelta is used: with both anchors on one point, sizeDelta is the rectangle's
    // full size.
    placeAtPivot(*rt);
    if (scaleContent_) {
        const Vec2 own = rt->sizeDelta();
        if (own.x <= 0 || own.y <= 0) return;
        const float sx = room.x / own.x, sy = room.y / own.y;
        // A 1280×720 picture in a 1108×831 parent gives sx 0.87 and sy 1.15: the larger covers the
        // parent, the smaller fits inside.
        const float s = envelope ? std::max(sx, sy) : std::min(sx, sy);
        const Vec3 scale = rt->localScale();
        // Flips stay flips.
        const Vec3 wanted{std::copysign(s, scale.x), std::copysign(s, scale.y), scale.z};
        if (wanted != scale) rt->setLocalScale(wanted);
        return;
    }
    // The parent's ratio against ours decides which side of the parent the rectangle matches.
    const bool matchWidth = (room.x / room.y > ratio) == envelope;
    // For ratio 1.6 in a 1000×800 parent (1.25), fitting matches the width and gives 1000×625;
    // enveloping matches the height and gives 1280×800.
    const Vec2 wanted = matchWidth ? Vec2{room.x, room.x / ratio} : Vec2{room.y * ratio, room.y};
    if (rt->sizeDelta() != wanted) rt->setSizeDelta(wanted);
}

}  // namespace platform
