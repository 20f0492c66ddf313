#pragma once
// What the scene loader and the scene formatter share about instances of template files
// ({"instance": "templates/X.json", ...}, see SceneLoader.h): the keys an instance may
// have, the form of a template file, and the override keys "[path/]Component.field".

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

struct TemplateInstance {
    // An override's target: the object's path inside the template ("" for its root), the
    // component type ("transform" for the transform) and the field.
    struct Target {
        std::string path;
        std::string type;
        std::string field;
    };

    static constexpr const char* kBadKey = "expected \"path/Component.field\"";
    static constexpr const char* kNotOneObject = "a template file holds one object";

    // Whether an instance may have the key.
    static bool isKey(std::string_view key);
    // The target of an override key, or nothing when the key is malformed.
    static std::optional<Target> parseKey(std::string_view key);
    // Whether a parsed file can be a template: one plain object (no include, instance or
    // scene document).
    static bool holdsOneObject(const nlohmann::json& doc);
    // "overrides[\"key\"]", the field path of an override in problems.
    static std::string fieldPath(std::string_view key);
};

}  // namespace platform
