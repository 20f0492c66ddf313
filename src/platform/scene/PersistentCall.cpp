/*
 * Turns method names stored in data into calls on components. A shared table maps names to
 * functions; problem() checks a call against the table and its target, and invoke() goes ahead
 * only when it reports nothing. forEachCall finds the calls inside a component by sending a
 * visitor through its fields, and invokeAll runs a list of them. Methods must be in the table
 * before calls naming them are checked or run.
 */
#include "platform/scene/PersistentCall.h"

#include <exception>
#include <typeinfo>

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

namespace {

// The component a call acts on: the target's component of the method's type, or the
// target's transform for "GameObject.*" methods.
Component* callee(GameObject& target, std::string_view method) {
    // "AudioSource.Play" gives "AudioSource". Without a dot the whole name would be taken, but
    // problem() rejects such names before coming here.
    const std::string_view type = method.substr(0, method.find('.'));
    return type == "GameObject" ? &target.transform() : target.componentByType(type);
}

}  // namespace

// The order matters: callee() dereferences the target and relies on a dotted name, so both are
// checked first.
std::string PersistentCall::problem() const {
    if (method.empty()) return "a call names no method";
    if (!CallableMethods::find(method) || method.find('.') == std::string::npos)
        return "no method \"" + method + "\" can be called";
    const GameObject* t = target.get();
    if (!t) return "the call has no target";
    if (!callee(*target.get(), method))
        return "\"" + t->path() + "\" has no " + method.substr(0, method.find('.')) + " to call \"" + method + "\" on";
    return {};
}

// An exception thrown by the method itself passes on to the caller; invokeAll catches those
// derived from std::exception.
void PersistentCall::invoke(GameObject* arg) const {
    if (const std::string why = problem(); !why.empty()) {
        Log::Error("Call \"" + method + "\"" + (target ? " on " + target->path() : std::string()) + ": " + why);
        return;
    }
    const CallableMethods::Method* m = CallableMethods::find(method);
    (*m)(*callee(*target.get(), method), arg ? arg : argument.get());
}

namespace {

// Visits declared fields looking for authored calls only; every other field is passed by.
class CallFinder final : public FieldVisitor {
public:
    using Found = std::function<void(const std::string&, PersistentCall&)>;
    // found is kept by reference, so the function must outlive this finder and those nested in it.
    CallFinder(std::string path, const Found& found) : path_(std::move(path)), found_(found) {}

    void visitBool(std::string_view, bool&) override {}
    void visitInt(std::string_view, int&) override {}
    void visitFloat(std::string_view, float&) override {}
    void visitString(std::string_view, std::string&) override {}
    void visitVec2(std::string_view, Vec2&) override {}
    void visitVec3(std::string_view, Vec3&) override {}
    void visitColor(std::string_view, Color&) override {}
    void visitEnum(std::string_view, int&, std::span<const EnumEntry>) override {}
    void visitRef(std::string_view, RefSlot&) override {}
    void visitAsset(std::string_view, AssetSlot&) override {}
    void visitStruct(std::string_view name, StructSlot& slot) override {
        const std::string at = path(name);
        // A call is reported as a whole and its own fields are not entered; any other struct is
        // searched further, with its path as the prefix.
        if (slot.type() == typeid(PersistentCall)) {
            found_(at, *static_cast<PersistentCall*>(slot.data()));
            return;
        }
        CallFinder inner(at, found_);
        slot.visit(inner);
    }
    void visitList(std::string_view name, ListSlot& slot) override {
        const std::string at = path(name);
        for (std::size_t i = 0; i < slot.size(); ++i) {
            // The element is visited under an empty name, for which path() adds nothing: a call at
            // index 1 of onClickCalls is reported as "onClickCalls[1]", with no trailing dot.
            CallFinder element(at + "[" + std::to_string(i) + "]", found_);
            slot.visitElement(i, element, "");
        }
    }

private:
    std::string path(std::string_view name) const {
        if (name.empty()) return path_;
        return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
    }
    std::string path_;
    const Found& found_;
};

}  // namespace

void forEachCall(Component& component, const std::function<void(const std::string&, PersistentCall&)>& f) {
    CallFinder finder("", f);
    component.visitFields(finder);
}

// The span only views the list, so a method must not resize the list it is being called from.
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
    // Built on first use, so add() does not depend on the order in which static objects are
    // initialised. std::less<> lets find() take a string_view without building a string.
    static std::map<std::string, Method, std::less<>> t;
    return t;
}

void CallableMethods::add(std::string name, Method method) { table()[std::move(name)] = std::move(method); }

void CallableMethods::addObjectMethods() {
    add("GameObject.Activate", [](Component& c, GameObject*) { c.gameObject().setActive(true); });
    add("GameObject.Deactivate", [](Component& c, GameObject*) { c.gameObject().setActive(false); });
}

// Map entries stay in place, so the pointer remains valid as other methods are added; adding the
// same name again replaces the function behind it.
const CallableMethods::Method* CallableMethods::find(std::string_view name) {
    const auto it = table().find(name);
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace platform
