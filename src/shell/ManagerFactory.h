#pragma once
// Finds scene-wide manager components by class and caches them, so screens reach a
// manager without a reference set in the editor:
//
//   if (auto* back = Nomvale::Utils::ManagerFactory::Get<DeviceBackManager>()) ...
//
// The cache lives for the whole process and holds handles, never owners: a cached
// manager that has been destroyed tests absent, is dropped and searched for again. A
// miss (no active T in the running engine's scene) returns nullptr and is not cached.
// Main thread only.

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Object.h"

namespace Nomvale::Utils {

class ManagerFactory {
public:
    ManagerFactory() = delete;

    template <class T>
    static T* Get() {
        auto& managers = Managers();
        const std::type_index key(typeid(T));
        if (auto it = managers.find(key); it != managers.end()) {
            if (auto* found = dynamic_cast<T*>(it->second.get())) return found;
            managers.erase(it);
        }
        platform::Engine* engine = platform::Engine::currentOrNull();
        if (!engine) return nullptr;
        T* found = engine->scene().findFirstActive<T>();
        if (found) managers[key] = platform::Ref<platform::Component>(found);
        return found;
    }

    // Forgets every cached manager.
    static void Refresh();

private:
    using Cache = std::unordered_map<std::type_index, platform::Ref<platform::Component>>;
    // `_managers`, created empty on first use.
    static Cache& Managers();
};

}  // namespace Nomvale::Utils
