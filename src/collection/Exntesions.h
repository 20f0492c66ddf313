#pragma once
// Small scene helpers of the collection screens.

#include <vector>

#include "platform/scene/GameObject.h"

namespace Nomvale {

class Exntesions {
public:
    // The direct children of `transform`'s object, in child (display) order.
    static std::vector<platform::GameObject*> GetAllChild(const platform::GameObject& transform);
};

}  // namespace Nomvale
