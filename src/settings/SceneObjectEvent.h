#pragma once
// An editor-filled list of listeners that each receive one scene object: authored calls
// (platform::PersistentCall, "Type.Method" on a target object) run in order with the
// object as their argument. A failing listener is logged and the rest still run.
// Scene files: "res": { "listeners": [ { "target": "...", "method": "Type.Method" } ] }.

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/PersistentCall.h"
#include "platform/serialize/FieldVisitor.h"

namespace Nomvale::UI::AgeGate {

class SceneObjectEvent {
public:
    std::vector<platform::PersistentCall> listeners;

    void visitFields(platform::FieldVisitor& v) { v("listeners", listeners); }
    void Invoke(platform::GameObject* object) const { platform::invokeAll(listeners, object); }
};

}  // namespace Nomvale::UI::AgeGate
