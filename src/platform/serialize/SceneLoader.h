#pragma once
// Builds scene objects and templates from JSON files under content/. A file holds
//   { "objects": [ <object>... ], "templates": [ <object>... ] }
// and an <object> is
//   { "name": "HomeScreen", "active": true, "tag": "", "rect": true,
//     "transform": { <Transform or RectTransform fields> },
//     "components": [ { "type": "HomeScreen", <fields>... } ],
//     "children": [ <object>... ] }
// or { "include": "scenes/home.json" }, whose file holds one <object> (a screen, say),
// or an instance of a template file (one <object>, under templates/):
//   { "instance": "templates/AgeGateKey.json", "name": "key3", "active": true, "tag": "",
//     "overrides": { "transform.anchoredPosition": [436, -300], "digit/Label.text": "3" } }
// Each override key is "[object path in the template/]Component.field" ("transform" for
// the transform); its value is read over the built copy like that field in a component,
// so struct members it leaves out keep the template's values.
// References are object paths: "A/B/C" from the scene root, "./B/C" from the root object
// of the current file or template, "." for that root, "template:Name" for a template. A
// component-typed field takes the first component of its type on that object.
// Every problem is a FileProblem, shown as "file: object/path: Component.field: what";
// loading goes on to find them all, and the caller refuses to start when there are any.
// Besides what each field reads, a load finds: include and template loops, references and
// override paths that could mean two objects (siblings of the same name), and authored
// calls that cannot run (PersistentCall::problem). Checks the caller adds (addCheck) run
// over every component built, once references are resolved.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/serialize/JsonFields.h"

namespace platform {

class AssetStore;
class Component;
class ComponentRegistry;
class GameObject;
class Scene;

class SceneLoader {
public:
    SceneLoader(Scene& scene, AssetStore& assets, const ComponentRegistry& registry);

    // Loads a file (path relative to the content folder) into the scene and resolves its
    // references. False when there were errors.
    bool load(const std::filesystem::path& file);
    // Loads a parsed document; `label` names it in messages.
    bool loadDocument(const nlohmann::json& document, const std::string& label);

    const std::vector<FileProblem>& problems() const { return problems_; }
    // The problems as text, one line each.
    std::vector<std::string> errors() const { return problemLines(problems_); }

    // Reports a problem with field `field` of the component being checked ("" for the
    // component as a whole), located in the file that wrote that field.
    using Report = std::function<void(std::string_view field, std::string message)>;
    // Runs after every later load over each component it built.
    using ComponentCheck = std::function<void(Component& component, const Report& report)>;
    void addCheck(ComponentCheck check) { checks_.push_back(std::move(check)); }

    // Every content file read so far: the loaded files, their includes and templates.
    const std::set<std::string>& files() const { return files_; }

private:
    // A component built by the current load: where it was written, and where an instance
    // overrode its fields (field name -> instance file).
    struct Built {
        Component* component;
        std::string file;
        std::map<std::string, std::string, std::less<>> overriddenIn;
    };

    GameObject* buildObject(const nlohmann::json& node, GameObject& parent, GameObject* base, DataReader& reader,
                            int depth);
    GameObject* include(const nlohmann::json& file, GameObject& parent, DataReader& from, int depth);
    GameObject* instance(const nlohmann::json& node, GameObject& parent, GameObject* base, DataReader& reader,
                         int depth);
    const nlohmann::json* templateFile(const std::string& file, DataReader& from);
    // The component (or transform) an override key names in a built copy; nullptr after
    // the problem.
    Component* overrideTarget(const std::string& key, GameObject& copy, const std::string& file, DataReader& reader);
    void readComponents(const nlohmann::json& list, GameObject& o, GameObject* base, DataReader& reader);
    void readFields(Component& c, const nlohmann::json& fields, GameObject* base, DataReader& reader);
    void resolveRefs();
    // Drops the pending references of a component's field that an override's `value` is
    // about to read anew (they point into values the override replaces).
    void forgetRefs(const Component& c, std::string_view field, const nlohmann::json& value);
    void checkBuilt();
    // Whether `path`, below `from`, passes through a name two siblings share; the message
    // if so.
    static std::string ambiguity(const GameObject& from, std::string_view path);
    // False (after the problem) when `file` is already being read further up.
    bool enter(const std::string& file, DataReader& reader, std::string_view field);

    Scene& scene_;
    AssetStore& assets_;
    const ComponentRegistry& registry_;
    std::vector<FileProblem> problems_;
    std::vector<PendingRef> refs_;
    std::map<std::string, nlohmann::json> templateFiles_;
    std::vector<ComponentCheck> checks_;
    std::vector<Built> built_;
    std::vector<std::string> reading_;  // the include/template chain being built
    std::set<std::string> unresolved_;  // "object\nfield" of references that found no object
    std::set<std::string> files_;
};

}  // namespace platform
