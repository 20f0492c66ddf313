#pragma once
// Limits the maskable interface elements under its object to the shape of the Graphic
// (Image) on the same object, alpha included. showMaskGraphic draws that graphic too;
// off, it only masks. Elements with StencilComparison::NotEqual show only outside the
// shape; Always (or not maskable) ignore it. A mask inside another mask clips its
// content to its own bounds.

#include "platform/scene/Component.h"

namespace platform {

class Mask : public Component {
public:
    void visitFields(FieldVisitor& v) override;

    bool showMaskGraphic() const { return showMaskGraphic_; }
    void setShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

private:
    bool showMaskGraphic_ = true;
};

}  // namespace platform
