#pragma once
// The one live scene: a tree of game objects under an invisible root, plus a shelf of
// object templates (never active) that instantiate() copies. The scene drives the
// component lifecycle (see Component.h) and runs the per-frame phases the Engine calls.
//
// Ownership: the scene owns every object (through its root and template shelf); parents
// own children. Destroy requests are queued and carried out by flushDestroyed() at the
// end of the frame, children included.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"

namespace platform {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    GameObject& root() const { return *root_; }
    GameObject& templates() const { return *templates_; }

    // A new object under `parent` (nullptr: the scene root). `rect` gives it a RectTransform.
    GameObject& createObject(std::string name, GameObject* parent = nullptr, bool rect = false);
    // A copy of `original` (a template or any object) under `parent`, at a world position
    // and rotation. Fields that refer inside the original refer inside the copy.
    GameObject& instantiate(const GameObject& original, GameObject* parent, Vec3 position, float rotation);
    GameObject& instantiate(const GameObject& original, GameObject* parent);
    // A template by name (a direct child of the template shelf), or nullptr.
    GameObject* findTemplate(std::string_view name) const;

    void destroy(GameObject& object);
    void destroy(Component& component);
    // Carries out the queued destroys (the engine calls it at the end of each frame).
    void flushDestroyed();
    // Destroys everything, calling OnDisabled/OnDestroyed (engine shutdown).
    void clear();

    // Object by exact "/"-path from the root, or nullptr.
    GameObject* find(std::string_view path) const;
    // First active-and-enabled component of class T in the live scene, depth first.
    template <class T>
    T* findFirstActive() const {
        T* found = nullptr;
        walk([&](GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) {
                    found = t;
                    return;
                }
        });
        return found;
    }
    // Visits every live-scene object depth first, parents before children.
    void walk(const std::function<void(GameObject&)>& visit) const;

    // Makes the loaded tree live: activates every object whose flags say so (called once
    // after loading; objects created later activate as they are attached).
    void awaken();
    bool awake() const { return awake_; }

    // Frame phases, called by the Engine.
    void runStarts();
    void runUpdate();
    void runFixedUpdate();

    // While suspended, new objects and components wait; resumeActivation() makes the
    // given roots live at once (loading builds whole trees before anything is created).
    void suspendActivation() { ++suspended_; }
    void resumeActivation(const std::vector<GameObject*>& roots);

    // Lifecycle plumbing used by GameObject and Component.
    void onActiveChanged(GameObject& object);
    void onComponentAttached(Component& c);
    void onComponentEnabledChanged(Component& c);

private:
    friend class ObjectCloner;
    void collectChanged(GameObject& o, bool on, std::vector<GameObject*>& out);
    void bringToLife(const std::vector<GameObject*>& objects);
    void enable(Component& c);
    void disable(Component& c);
    void create(Component& c);
    void callHook(Component& c, void (Component::*hook)(), const char* name);
    void destroyNow(GameObject& object);
    void compactUpdateList();

    Engine& engine_;
    std::unique_ptr<GameObject> root_;
    std::unique_ptr<GameObject> templates_;
    bool awake_ = false;
    int suspended_ = 0;
    std::vector<Component*> updateList_;
    std::size_t updateHoles_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<GameObject*> scratch_;
    // Lists reused by the activation walks, which nest when a hook activates another
    // object: taken for a walk and given back after, so activating allocates nothing once
    // the lists have grown.
    std::vector<std::vector<GameObject*>> objectLists_;
    std::vector<std::vector<Ref<GameObject>>> refLists_;
    template <class T>
    static std::vector<T> takeList(std::vector<std::vector<T>>& pool);
    template <class T>
    static void giveList(std::vector<std::vector<T>>& pool, std::vector<T>&& list);
};

}  // namespace platform
