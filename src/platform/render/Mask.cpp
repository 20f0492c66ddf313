/*
 * Passes the mask's one setting to a visitor by key.
 */
#include "platform/render/Mask.h"

#include "platform/serialize/FieldVisitor.h"

namespace platform {

void Mask::visitFields(FieldVisitor& v) { v("showMaskGraphic", showMaskGraphic_); }

}  // namespace platform
