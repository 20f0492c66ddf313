/*
 * Expands an object and, by recursion, its children into one JSON tree. Each component, the
 * transform included, is passed through a JSON field writer of its own, and the results are put
 * together with the object's name, state and tag.
 */
#include "platform/serialize/ObjectDump.h"

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/JsonFields.h"

namespace platform {

namespace {

nlohmann::ordered_json fieldsOf(Component& c) {
    // No link encoder is passed, so link fields come out as null.
    JsonFieldWriter w(
        [](GameObject* t) -> nlohmann::json { return t ? nlohmann::json(t->path()) : nlohmann::json(nullptr); });
    c.visitFields(w);
    return w.result();
}

}  // namespace

nlohmann::ordered_json dumpObject(const GameObject& o) {
    nlohmann::ordered_json out = {
        {"name", o.name()}, {"active", o.activeSelf()}, {"tag", o.tag()}, {"transform", fieldsOf(o.transform())}};
    out["transform"]["type"] = std::string(o.transform().typeName());
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& c : o.components()) {
        // The transform is in the component list as well and has already been written above.
        if (c.get() == &o.transform()) continue;
        nlohmann::ordered_json entry = {{"type", std::string(c->typeName())}, {"enabled", c->enabled()}};
        entry["fields"] = fieldsOf(*c);
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& child : o.children()) children.push_back(dumpObject(*child));
    out["children"] = std::move(children);
    return out;
}

}  // namespace platform
