/*
 * Passes the fields shared by interface elements to a visitor and finds an element's canvas by
 * searching upwards from its object.
 */
#include "platform/render/Graphic.h"

#include "platform/render/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void Graphic::visitFields(FieldVisitor& v) {
    v("color", color_);
    v("raycastTarget", raycastTarget_);
    v("maskable", maskable_);
}

Canvas* Graphic::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

}  // namespace platform
