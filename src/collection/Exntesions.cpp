/*
 * Gathers raw pointers to an object's direct children, which stay owned elsewhere; grandchildren
 * are not included.
 */
#include "collection/Exntesions.h"

namespace Nomvale {

std::vector<platform::GameObject*> Exntesions::GetAllChild(const platform::GameObject& transform) {
    std::vector<platform::GameObject*> children;
    children.reserve(transform.childCount());
    for (const auto& child : transform.children()) children.push_back(child.get());
    return children;
}

}  // namespace Nomvale
