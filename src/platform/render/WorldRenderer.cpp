/*
 * Gives world renderers' sorting order and mask setting their field names, and the mask values
 * their text names.
 */
#include "platform/render/WorldRenderer.h"

#include "platform/serialize/FieldVisitor.h"

template <>
struct platform::EnumNames<platform::MaskInteraction> {
    // The numbers follow the order of the enumerators in MaskInteraction.
    static constexpr EnumEntry entries[] = {{"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2}};
};

namespace platform {

void WorldRenderer::visitFields(FieldVisitor& v) {
    v("sortingOrder", sortingOrder_);
    v("maskInteraction", maskInteraction_);
}

}  // namespace platform
