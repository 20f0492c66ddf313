#pragma once
// Every declared field of a loaded object and of its children, as JSON: what a scene file
// made, expanded (instances, includes, template values). References are written as the
// target's path. For reading a scene as loaded and for comparing two objects.

#include <nlohmann/json.hpp>

namespace platform {

class GameObject;

// {"name", "active", "tag", "transform", "components": [{"type", "enabled", "fields"}],
// "children"}, in declaration order.
nlohmann::ordered_json dumpObject(const GameObject& object);

}  // namespace platform
