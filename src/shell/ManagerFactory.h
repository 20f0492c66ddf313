#pragma once
// Finds scene-wide manager components by class and caches them, so screens reach a
// manager without a reference set in the editor:
//
//   if (auto* back = Nomvale::Utils::ManagerFactory::Get<DeviceBackManager>()) ...
//
// The cache lives for the whole process and holds handles, never owners: a cached
// manager that has been destroyed tests absent, is dropped and searched for again. A
// miss (no enabled T on an active object of the running engine's scene) returns nullptr
// and is not cached. Managers created together (one scene file) find each other from
// their creation hooks.
// Main thread only.

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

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
        T* found = FindActive<T>(engine->scene());
        if (found) managers[key] = platform::Ref<platform::Component>(found);
        return found;
    }

    // Forgets every cached manager.
    static void Refresh();

private:
    // The first enabled T on an object active in the scene, depth first. Unlike
    // Scene::findFirstActive it also finds components whose OnEnabled has not run yet, so
    // managers created in the same activation (a scene being loaded: every component is
    // created before any is enabled) find each other from their creation hooks.
    template <class T>
    static T* FindActive(const platform::Scene& scene) {
        T* found = nullptr;
        scene.walk([&found](platform::GameObject& o) {
            if (found || !o.activeInHierarchy() || o.isDestroying()) return;
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->enabled()) {
                    found = t;
                    return;
                }
        });
        return found;
    }

    using Cache = std::unordered_map<std::type_index, platform::Ref<platform::Component>>;
    // `_managers`, created empty on first use.
    static Cache& Managers();
};

}  // namespace Nomvale::Utils
