#pragma once
// A piece of a game object: its transform, a renderer, a collider, or a Behaviour of the
// game. Components are created by their object (GameObject::addComponent or the scene
// loader) and destroyed with it.
//
// Lifecycle, driven by the Scene (order is part of the contract and tested):
//   1. OnCreated    once, the first time the object is active in the hierarchy (an object
//                   that starts inactive is created only when first activated). When a
//                   subtree becomes active, every component of it is created before any
//                   is enabled; objects are visited parent first, components in order.
//   2. OnEnabled    every time the component becomes enabled while its object is active in
//                   the hierarchy (activating a parent enables its active children).
//   3. Start        once, before the component's first Update (at the start of the next
//                   update phase after it was first enabled).
//   4. FixedUpdate  every physics step, Update every frame, while enabled and active
//                   (only for components that receive frame calls: every Behaviour).
//   5. OnDisabled   every time it stops being enabled-and-active (deactivation recurses
//                   through children; the object's routines stop too).
//   6. OnDestroyed  once, at the end of the frame in which its object was destroyed, after
//                   OnDisabled; only for components that were created.
// Contacts (physics) and pointer events are delivered through the hooks below at fixed
// points of the frame, never inside a physics step or a handler walk.
// An exception thrown from a hook ends that hook only: it is logged as an error and the
// frame goes on.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

namespace platform {

class Engine;
class FieldVisitor;
class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct PointerEvent;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    // Makes a component of class T. Every component is made here (by GameObject::
    // addComponent and the ComponentRegistry), which names it after its class.
    template <class T, class... Args>
    static std::unique_ptr<T> make(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Component&>(*c).typeName_ = ShortTypeName<T>();
        return c;
    }

    // The class name without namespaces, under which scene files name the component.
    std::string_view typeName() const { return typeName_; }
    // Declares the component's editor fields once, for loading, validation, copying
    // templates and the automation driver.
    virtual void visitFields(FieldVisitor&) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool isCreated() const { return created_; }
    std::string toString() const override;

    // Lifecycle hooks.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

    // Physics notifications (first contact / first overlap), after the step.
    virtual void OnCollisionEnter(const Collision2D&) {}
    virtual void OnTriggerEnter(Collider2D&) {}
    // Pointer events on this object's interface rectangle or collider.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

protected:
    Component() = default;
    // Components that want Update/FixedUpdate calls say so in their constructor.
    void setReceivesFrameCalls(bool receives) { receivesFrameCalls_ = receives; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    std::string_view typeName_;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // OnEnabled called, OnDisabled not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool receivesFrameCalls_ = false;
    int updateSlot_ = -1;
};

}  // namespace platform
