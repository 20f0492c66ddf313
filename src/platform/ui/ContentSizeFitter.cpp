/*
 * Copies a layout group's preferred size to the rectangle on the chosen axes. While enabled, the
 * component is registered with the UiSystem, if the engine has one.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiSystem.h"

template <>
struct platform::EnumNames<platform::FitMode> {
    // The numbers follow the declaration order of FitMode, so reordering that enum means changing
    // them too.
    static constexpr EnumEntry entries[] = {{"Unconstrained", 0}, {"PreferredSize", 1}};
};

namespace platform {

void ContentSizeFitter::visitFields(FieldVisitor& v) {
    v("horizontalFit", horizontal_);
    v("verticalFit", vertical_);
}

void ContentSizeFitter::OnEnabled() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->add(*this);
}

void ContentSizeFitter::OnDisabled() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->remove(*this);
}

// An unconstrained axis keeps its current size: a 300 by 200 rectangle with only the vertical fit
// on and a preferred height of 640 becomes 300 by 640.
void ContentSizeFitter::fit() {
    RectTransform* rt = gameObject().rectTransform();
    const LayoutGroup* group = gameObject().getComponent<LayoutGroup>();
    if (!rt || !group || !group->isActiveAndEnabled()) return;
    const Vec2 preferred = group->preferredSize();
    const Vec2 size = rt->size();
    const Vec2 wanted{horizontal_ == FitMode::PreferredSize ? preferred.x : size.x,
                      vertical_ == FitMode::PreferredSize ? preferred.y : size.y};
    // An unchanged size is not written again.
    if (wanted != size) rt->setSize(wanted);
}

}  // namespace platform
