#pragma once
// Maps the class names used in scene files to factories of components. Each subsystem
// registers its component classes once at start-up, under their class names without
// namespaces (Component::typeName):
//   registry.add<HomeScreen>();
// The scene loader and template copies make components through it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeName.h"
#include "platform/scene/Component.h"

namespace platform {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& global();

    template <class T>
    void add() {
        factories_[std::string(ShortTypeName<T>())] = [] { return Component::make<T>(); };
    }
    bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    std::unique_ptr<Component> make(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace platform
