#pragma once
// Sizes its object's rectangle to the preferred size of the layout group on the same
// object, on each axis set to PreferredSize (Unconstrained leaves that axis alone), so a
// scroll view's content grows with its children. The rectangle grows away from its pivot.
// Without a layout group on the object it does nothing.
//
// Applied every frame by the UiSystem, before the layout groups place their children.
// Editor fields: horizontalFit, verticalFit.

#include "platform/scene/Component.h"

namespace platform {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter final : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    FitMode horizontalFit() const { return horizontal_; }
    void setHorizontalFit(FitMode m) { horizontal_ = m; }
    FitMode verticalFit() const { return vertical_; }
    void setVerticalFit(FitMode m) { vertical_ = m; }

    // Resizes the rectangle now.
    void fit();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace platform
