#pragma once
// An object of the scene: a name, a tag, an active flag, a parent and ordered children,
// a transform and further components. Objects are made by the Scene (createObject,
// instantiate, the scene loader); a parent owns its children. Destroy is deferred to the
// end of the frame; Ref<GameObject> tests absent afterwards.
//
// Activation: activeSelf is the object's own flag; activeInHierarchy is true when it and
// all its parents are active (and it is in the live scene, not a template).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;
class RectTransform;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroying() const { return destroying_; }

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }
    // The rectangle transform of an interface object, or nullptr.
    RectTransform* rectTransform() const;

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_.at(index); }
    std::span<const std::unique_ptr<GameObject>> children() const { return children_; }
    // First direct child with that name, or nullptr.
    GameObject* findChild(std::string_view name) const;
    // Descendant by a "/"-separated path of names, or nullptr.
    GameObject* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0) - 1); }
    // Moves this object under `newParent` (nullptr: the scene root), keeping its world
    // position, rotation and scale unless worldPositionStays is false.
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    bool isDescendantOf(const GameObject& other) const;
    // Names from the scene root to this object, joined by "/".
    std::string path() const;

    // Components.
    std::span<const std::unique_ptr<Component>> components() const { return components_; }
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = Component::make<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attachComponent(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    Component* componentByType(std::string_view typeName) const;

    std::string toString() const override { return name_; }

private:
    friend class Scene;
    friend class SceneLoader;
    friend class ObjectCloner;
    GameObject(Scene& scene, std::string name, bool rect);
    void attachComponent(std::unique_ptr<Component> c);

    Scene* scene_;
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

}  // namespace platform
