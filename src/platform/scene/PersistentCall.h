#pragma once
// An editor-authored call: a named method of a component on a target object, with an
// optional object argument, e.g. { "target": "Canvas/Showcase/speaker", "method":
// "AudioSource.Play" }. Scene files use lists of them for events that authors wire up
// (a button's click, an age gate's verification). Methods are made callable by name once
// at start-up with CallableMethods::add. The scene loader checks every call it builds once
// references are resolved (problem()): an unknown method, a missing target or a target
// without the method's component is a problem of the scene file; should one still occur
// when invoked, it is an error line, never a crash. "GameObject.Activate" and
// "GameObject.Deactivate" switch the target object itself.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace platform {

class Component;
class FieldVisitor;
class GameObject;

struct PersistentCall {
    Ref<GameObject> target;
    std::string method;        // "ComponentType.Method"
    Ref<GameObject> argument;  // optional object handed to the method

    void visitFields(FieldVisitor& v);
    // Why invoking would fail ("" when it can be called): no method named, an unknown
    // method, no target, or a target without the method's component.
    std::string problem() const;
    // Calls the method; `argument` overrides the authored one when given.
    void invoke(GameObject* argument = nullptr) const;
};

// Every authored call among a component's declared fields (in lists and structs too), with
// its field path below the component ("onClickCalls[1]").
void forEachCall(Component& component, const std::function<void(const std::string& field, PersistentCall& call)>& f);

// Runs every call in order; a failing one is logged and the rest still run.
void invokeAll(std::span<const PersistentCall> calls, GameObject* argument = nullptr);

class CallableMethods {
public:
    using Method = std::function<void(Component& target, GameObject* argument)>;
    // name is "ComponentType.Method"; the component is found on the target by type name.
    static void add(std::string name, Method method);
    template <class T>
    static void add(std::string name, void (T::*method)()) {
        add(std::move(name), [method](Component& c, GameObject*) { (static_cast<T&>(c).*method)(); });
    }
    static const Method* find(std::string_view name);
    // Registers "GameObject.Activate" and "GameObject.Deactivate".
    static void addObjectMethods();

private:
    static std::map<std::string, Method, std::less<>>& table();
};

}  // namespace platform
