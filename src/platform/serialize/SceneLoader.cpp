#include "platform/serialize/SceneLoader.h"

#include "platform/assets/AssetStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/TemplateInstance.h"

namespace platform {
using nlohmann::json;
namespace fs = std::filesystem;

SceneLoader::SceneLoader(Scene& scene, AssetStore& assets, const ComponentRegistry& registry)
    : scene_(scene), assets_(assets), registry_(registry) {}

bool SceneLoader::load(const fs::path& file) {
    DataReader reader(file.string(), problems_);
    // The file named by the caller may be anywhere; the paths inside it are content paths.
    const std::optional<json> doc = reader.readJson(assets_.resolve(file.string()));
    return doc && loadDocument(*doc, file.string());
}

bool SceneLoader::loadDocument(const json& doc, const std::string& label) {
    const std::size_t before = problems_.size();
    DataReader reader(label, problems_);
    if (!reader.object(doc, "", {"objects", "templates"})) return false;
    std::vector<GameObject*> roots;
    scene_.suspendActivation();
    if (const json* t = reader.list(doc, "", "templates"))
        for (const json& o : *t) buildObject(o, scene_.templates(), nullptr, reader, 0);
    if (const json* objects = reader.list(doc, "", "objects"))
        for (const json& o : *objects)
            if (GameObject* g = buildObject(o, scene_.root(), nullptr, reader, 0)) roots.push_back(g);
    resolveRefs();
    scene_.resumeActivation(roots);
    return problems_.size() == before;
}

GameObject* SceneLoader::include(const json& file, GameObject& parent, DataReader& from, int depth) {
    if (!file.is_string()) {
        from.problem("include", "expected a file path");
        return nullptr;
    }
    const std::string path = file.get<std::string>();
    DataReader reader(path, problems_);
    const std::optional<json> sub = reader.readContentJson(assets_.contentRoot(), path);
    if (!sub) {
        problems_.back().message += " (included from " + from.file() + ")";
        return nullptr;
    }
    return buildObject(*sub, parent, nullptr, reader, depth + 1);
}

GameObject* SceneLoader::buildObject(const json& node, GameObject& parent, GameObject* base, DataReader& reader,
                                     int depth) {
    reader.setObject(parent.path());
    if (depth > 64) {
        reader.problem("", "objects nested too deeply (or an include loop)");
        return nullptr;
    }
    if (!node.is_object()) {
        reader.problem("", "expected an object description");
        return nullptr;
    }
    if (const auto inc = node.find("include"); inc != node.end()) return include(*inc, parent, reader, depth);
    if (node.contains("instance")) return instance(node, parent, base, reader, depth);

    const std::string name = node.value("name", std::string("GameObject"));
    GameObject& o = scene_.createObject(name, &parent, node.value("rect", false));
    if (!base) base = &o;
    reader.setObject(o.path().empty() ? name : o.path());
    reader.unknownFields(node, "", {"name", "rect", "active", "tag", "transform", "components", "children"});
    std::string tag;
    if (reader.read(node, "", "tag", tag)) o.setTag(tag);
    if (const json* t = DataReader::member(node, "transform")) readFields(o.transform(), *t, base, reader);
    if (const json* cs = reader.list(node, "", "components")) readComponents(*cs, o, base, reader);
    if (const json* ch = reader.list(node, "", "children")) {
        for (const json& c : *ch) {
            buildObject(c, o, base, reader, depth + 1);
            reader.setObject(o.path().empty() ? name : o.path());
        }
    }
    bool active = true;
    if (reader.read(node, "", "active", active)) o.setActive(active);
    return &o;
}

const json* SceneLoader::templateFile(const std::string& file, DataReader& from) {
    if (const auto it = templateFiles_.find(file); it != templateFiles_.end()) return &it->second;
    DataReader reader(file, problems_);
    std::optional<json> doc = reader.readContentJson(assets_.contentRoot(), file);
    if (!doc) {
        problems_.back().message += " (the template of " + from.file() + ": " + from.object() + ")";
        return nullptr;
    }
    if (!TemplateInstance::holdsOneObject(*doc)) {
        from.problem("instance", file + ": " + TemplateInstance::kNotOneObject);
        return nullptr;
    }
    return &templateFiles_.emplace(file, std::move(*doc)).first->second;
}

GameObject* SceneLoader::instance(const json& node, GameObject& parent, GameObject* base, DataReader& reader,
                                  int depth) {
    const std::string name = node.value("name", std::string());
    reader.setObject(parent.path().empty() ? name : name.empty() ? parent.path() : parent.path() + "/" + name);
    reader.unknownFields(node, "", TemplateInstance::isKey);
    std::string file;
    if (!reader.read(node, "", "instance", file)) return nullptr;
    const json* original = templateFile(file, reader);
    if (!original) return nullptr;
    // The root takes the instance's name, activity and tag; the template's own references
    // ("./x") start at the instance root.
    json root = *original;
    for (const char* key : {"name", "active", "tag"})
        if (const json* v = DataReader::member(node, key)) root[key] = *v;
    DataReader templateReader(file, problems_);
    GameObject* o = buildObject(root, parent, nullptr, templateReader, depth + 1);
    if (!o) return nullptr;
    reader.setObject(o->path());
    const json* overrides = DataReader::member(node, "overrides");
    if (!overrides) return o;
    if (!overrides->is_object()) {
        reader.problem("overrides", "expected an object of \"path/Component.field\": value");
        return o;
    }
    // Overrides are read over the built copy, as a second layer; references in them start
    // at the root of the file that holds the instance.
    for (const auto& [key, value] : overrides->items()) {
        if (Component* target = overrideTarget(key, *o, file, reader)) {
            reader.setObject(target->gameObject().path());
            readFields(*target, json{{TemplateInstance::parseKey(key)->field, value}}, base ? base : o, reader);
        }
        reader.setObject(o->path());
    }
    return o;
}

Component* SceneLoader::overrideTarget(const std::string& key, GameObject& copy, const std::string& file,
                                       DataReader& reader) {
    const std::string at = TemplateInstance::fieldPath(key);
    const std::optional<TemplateInstance::Target> target = TemplateInstance::parseKey(key);
    if (!target) {
        reader.problem(at, TemplateInstance::kBadKey);
        return nullptr;
    }
    GameObject* object = target->path.empty() ? &copy : copy.find(target->path);
    if (!object) {
        reader.problem(at, "no object \"" + target->path + "\" in " + file);
        return nullptr;
    }
    if (target->type == "transform") return &object->transform();
    for (const auto& c : object->components())
        if (c->typeName() == target->type) return c.get();
    reader.problem(at, "no " + target->type + " on \"" + object->path() + "\"");
    return nullptr;
}

void SceneLoader::readComponents(const json& list, GameObject& o, GameObject* base, DataReader& reader) {
    for (const json& cj : list) {
        const std::string type = cj.is_object() ? cj.value("type", std::string()) : std::string();
        std::unique_ptr<Component> c = registry_.make(type);
        if (!c) {
            reader.problem("", "unknown component type \"" + type + "\"");
            continue;
        }
        // Fields first, so OnCreated (when the scene is already awake) sees them.
        readFields(*c, cj, base, reader);
        o.attachComponent(std::move(c));
    }
}

void SceneLoader::readFields(Component& c, const json& fields, GameObject* base, DataReader& reader) {
    const std::size_t firstRef = refs_.size();
    JsonFieldReader fieldReader(fields, std::string(c.typeName()), reader, FieldReadRules{.assets = &assets_}, &refs_);
    c.visitFields(fieldReader);
    fieldReader.reportUnknownFields({"type"});
    for (std::size_t i = firstRef; i < refs_.size(); ++i) refs_[i].base = base;
}

void SceneLoader::resolveRefs() {
    for (PendingRef& r : refs_) {
        auto fail = [&](std::string message) {
            FileProblem p = r.at;
            p.message = std::move(message);
            problems_.push_back(std::move(p));
        };
        if (!r.value.is_string()) {
            fail("expected an object path");
            continue;
        }
        const std::string path = r.value.get<std::string>();
        GameObject* target = nullptr;
        if (path.rfind("template:", 0) == 0) {
            target = scene_.findTemplate(path.substr(9));
        } else if (path == ".") {
            target = r.base;
        } else if (path.rfind("./", 0) == 0) {
            target = r.base ? r.base->find(path.substr(2)) : nullptr;
        } else {
            target = scene_.find(path);
        }
        if (!target)
            fail("no object \"" + path + "\"");
        else if (!r.slot->assign(target))
            fail("\"" + path + "\" has no " + r.expected);
    }
    refs_.clear();
}

}  // namespace platform
