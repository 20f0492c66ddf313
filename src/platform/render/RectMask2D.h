#pragma once
// Clips the maskable interface elements under its object to its RectTransform (the
// screen-aligned bounds of it, when rotated). Nested rect masks intersect.

#include "platform/scene/Component.h"

namespace platform {

class RectMask2D : public Component {
public:
};

}  // namespace platform
