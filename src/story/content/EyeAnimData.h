#pragma once
// An eye of a story scene and its height (world units), held by the scene's decoration
// behaviour as editor data; nothing reads it during play.

#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace Nomvale {

struct EyeAnimData {
    platform::Ref<platform::GameObject> eyeT;
    float Y = 0;

    void visitFields(platform::FieldVisitor& v) {
        v("eyeT", eyeT);
        v("Y", Y);
    }
};

}  // namespace Nomvale
