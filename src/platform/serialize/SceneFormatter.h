#pragma once
// Writes scene, screen and template files (the format of SceneLoader.h) in their one
// canonical form, for the authoring tool and its check:
//   - object keys in the order name, active, tag, rect, transform, components, children
//     (instances: instance, name, active, tag, overrides), and component fields in the
//     order their class declares them, "type" first;
//   - a value equal to the default is left out: a field equal to that of a freshly made
//     component, "active": true, "rect": false, an empty tag, transform, list or struct,
//     and an instance's name, activity, tag and overrides that match its template;
//   - numbers with whole values without a fraction, enums by name, colours as
//     "#RRGGBB(AA)" where eight bits hold them exactly, [x, y] for a Vec3 whose z is 0;
//   - laid out by JsonLayout, 120 columns wide.
// Every value keeps its meaning: a formatted file loads into the same objects. A file
// with problems (unknown keys or fields, values of the wrong type, unknown components,
// templates or override targets) is not formatted; problems read "file: object/path:
// Component.field: what", as the loader's do.
//
// Lifecycle: made over a scene (whose template shelf lends a scratch object for the
// default transforms) and the asset store that finds template files; format() may be
// called for any number of documents.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/serialize/FileProblem.h"

namespace platform {

class AssetStore;
class ComponentRegistry;
class DataReader;
class GameObject;
class Scene;

class SceneFormatter {
public:
    SceneFormatter(Scene& scene, const AssetStore& assets, const ComponentRegistry& registry);
    ~SceneFormatter();
    SceneFormatter(const SceneFormatter&) = delete;
    SceneFormatter& operator=(const SceneFormatter&) = delete;

    // The canonical text of a parsed file (`label` names it in problems), or nothing when
    // it has problems.
    std::optional<std::string> format(const nlohmann::json& document, const std::string& label);
    // Problems of the last format() call.
    const std::vector<FileProblem>& problems() const { return problems_; }
    std::vector<std::string> errors() const;

    static constexpr std::size_t kLineWidth = 120;

private:
    struct Found;
    // The overrides of one component (or transform) of a template's object.
    struct OverrideGroup {
        std::string path;        // in the template
        std::string objectPath;  // in the file, for problems
        std::string type;
        const nlohmann::json* templateFields = nullptr;  // the template's own, if any
        bool rect = false;
        bool exact = false;  // the template's values are known (no include or nested instance)
        nlohmann::json fields = nlohmann::json::object();
    };
    std::map<std::pair<int, int>, OverrideGroup> groupOverrides(const nlohmann::json& overrides,
                                                                const nlohmann::json& tmpl, const std::string& file,
                                                                const std::string& path, DataReader& reader);
    nlohmann::ordered_json canonicalOverrides(const std::map<std::pair<int, int>, OverrideGroup>& groups,
                                              const std::string& file, DataReader& reader);
    nlohmann::ordered_json object(const nlohmann::json& node, DataReader& reader, const std::string& parent, int depth);
    nlohmann::ordered_json instance(const nlohmann::json& node, DataReader& reader, const std::string& parent);
    nlohmann::ordered_json component(const nlohmann::json& node, DataReader& reader);
    nlohmann::ordered_json transform(const nlohmann::json& node, bool rect, DataReader& reader);
    const nlohmann::json* templateFile(const std::string& file, DataReader& from);
    const nlohmann::json* cachedFile(const std::string& file);
    // The object at `path` ("" for the root) inside a template's JSON.
    std::optional<Found> findInTemplate(const nlohmann::json& root, const std::string& path);

    Scene& scene_;
    const AssetStore& assets_;
    const ComponentRegistry& registry_;
    GameObject* plain_ = nullptr;
    GameObject* rect_ = nullptr;
    std::map<std::string, nlohmann::json> files_;  // template and included files, by path
    std::vector<FileProblem> problems_;
};

}  // namespace platform
