/*
 * Looks up component factories by class name and runs them to make new, still unattached
 * components.
 */
#include "platform/scene/ComponentRegistry.h"

namespace platform {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

// An unknown name gives nullptr.
std::unique_ptr<Component> ComponentRegistry::make(std::string_view name) const {
    const auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

// Names come out sorted, as the map keeps them.
std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : factories_) out.push_back(n);
    return out;
}

}  // namespace platform
