/*
 * Hands each member to the visitor under a quoted key, which the stored state depends on.
 */
#include "audio/authoring/IncorrectData.h"

#include "platform/serialize/FieldVisitor.h"

namespace Nomvale {

void IncorrectData::visitFields(platform::FieldVisitor& v) {
    v("missingType", missingType);
    v("inCorrectString", inCorrectString);
    v("correctString", correctString);
    v("s", s);
    v("p", p);
    v("n", n);
}

}  // namespace Nomvale
