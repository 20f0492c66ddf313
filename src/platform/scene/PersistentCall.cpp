#include "platform/scene/PersistentCall.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

void PersistentCall::visitFields(FieldVisitor& v) {
    v("target", target);
    v("method", method);
    // Methods are registered at start-up, before scenes load: a misspelt one is a problem
    // of the file, like an unknown field.
    if (FieldCheck* c = v.checks(); c && !method.empty() && !CallableMethods::find(method))
        c->problem("method", "no method \"" + method + "\" can be called");
    v("argument", argument);
}

void PersistentCall::invoke(GameObject* arg) const {
    GameObject* t = target.get();
    if (!t) {
        Log::Error("Call \"" + method + "\": its target is missing");
        return;
    }
    const CallableMethods::Method* m = CallableMethods::find(method);
    const auto dot = method.find('.');
    if (!m || dot == std::string::npos) {
        Log::Error("Call \"" + method + "\" on " + t->path() + ": no such method");
        return;
    }
    // "GameObject.*" methods act on the object itself; they receive its transform.
    const std::string_view type = std::string_view(method).substr(0, dot);
    Component* c = type == "GameObject" ? &t->transform() : t->componentByType(type);
    if (!c) {
        Log::Error("Call \"" + method + "\": " + t->path() + " has no " + method.substr(0, dot));
        return;
    }
    (*m)(*c, arg ? arg : argument.get());
}

void invokeAll(std::span<const PersistentCall> calls, GameObject* argument) {
    for (const PersistentCall& call : calls) {
        try {
            call.invoke(argument);
        } catch (const std::exception& e) {
            Log::Error("Call \"" + call.method + "\" failed: " + e.what());
        }
    }
}

std::map<std::string, CallableMethods::Method, std::less<>>& CallableMethods::table() {
    static std::map<std::string, Method, std::less<>> t;
    return t;
}

void CallableMethods::add(std::string name, Method method) { table()[std::move(name)] = std::move(method); }

void CallableMethods::addObjectMethods() {
    add("GameObject.Activate", [](Component& c, GameObject*) { c.gameObject().setActive(true); });
    add("GameObject.Deactivate", [](Component& c, GameObject*) { c.gameObject().setActive(false); });
}

const CallableMethods::Method* CallableMethods::find(std::string_view name) {
    const auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace platform
