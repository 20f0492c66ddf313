#include "platform/serialize/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "platform/assets/AssetStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace platform {
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
bool readJson(const fs::path& file, json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = json::parse(ss.str());
    } catch (const json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}
}  // namespace

SceneLoader::SceneLoader(Scene& scene, AssetStore& assets, const ComponentRegistry& registry)
    : scene_(scene), assets_(assets), registry_(registry) {}

bool SceneLoader::load(const fs::path& file) {
    json doc;
    std::string error;
    if (!readJson(assets_.resolve(file.string()), doc, error)) {
        errors_.push_back(file.string() + ": " + error);
        return false;
    }
    return loadDocument(doc, file.string());
}

bool SceneLoader::loadDocument(const json& doc, const std::string& label) {
    const std::size_t before = errors_.size();
    if (!doc.is_object()) {
        errors_.push_back(label + ": expected an object with \"objects\" and \"templates\"");
        return false;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "objects" && key != "templates") errors_.push_back(label + ": unknown key \"" + key + "\"");
    std::vector<GameObject*> roots;
    scene_.suspendActivation();
    if (auto it = doc.find("templates"); it != doc.end() && it->is_array())
        for (const json& t : *it) buildObject(t, scene_.templates(), nullptr, label, 0);
    if (auto it = doc.find("objects"); it != doc.end() && it->is_array())
        for (const json& o : *it)
            if (GameObject* g = buildObject(o, scene_.root(), nullptr, label, 0)) roots.push_back(g);
    resolveRefs();
    scene_.resumeActivation(roots);
    return errors_.size() == before;
}

GameObject* SceneLoader::buildObject(const json& node, GameObject& parent, GameObject* base, const std::string& label,
                                     int depth) {
    if (depth > 64) {
        errors_.push_back(label + ": objects nested too deeply (or an include loop)");
        return nullptr;
    }
    if (!node.is_object()) {
        errors_.push_back(label + ": " + parent.path() + ": expected an object description");
        return nullptr;
    }
    if (auto inc = node.find("include"); inc != node.end()) {
        if (!inc->is_string()) {
            errors_.push_back(label + ": " + parent.path() + ": include: expected a file path");
            return nullptr;
        }
        const std::string file = inc->get<std::string>();
        json sub;
        std::string error;
        if (!readJson(assets_.resolve(file), sub, error)) {
            errors_.push_back(file + ": " + error + " (included from " + label + ")");
            return nullptr;
        }
        return buildObject(sub, parent, nullptr, file, depth + 1);
    }

    const std::string name = node.value("name", std::string("GameObject"));
    const bool rect = node.value("rect", false);
    GameObject& o = scene_.createObject(name, &parent, rect);
    if (!base) base = &o;
    const std::string where = label + ": " + (o.path().empty() ? name : o.path());
    for (const auto& [key, value] : node.items()) {
        static const char* known[] = {"name", "rect", "active", "tag", "transform", "components", "children"};
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            errors_.push_back(where + ": unknown key \"" + key + "\"");
    }
    if (auto t = node.find("tag"); t != node.end() && t->is_string()) o.setTag(t->get<std::string>());

    auto readFields = [&](Component& c, const json& fields) {
        const std::size_t firstRef = refs_.size();
        JsonFieldReader reader(fields, where + ": " + std::string(c.typeName()), &assets_, errors_, refs_);
        c.visitFields(reader);
        reader.reportUnknownFields();
        for (std::size_t i = firstRef; i < refs_.size(); ++i) refs_[i].base = base;
    };
    if (auto t = node.find("transform"); t != node.end()) readFields(o.transform(), *t);

    if (auto cs = node.find("components"); cs != node.end()) {
        if (!cs->is_array())
            errors_.push_back(where + ": components: expected a list");
        else
            for (const json& cj : *cs) {
                const std::string type = cj.is_object() ? cj.value("type", std::string()) : std::string();
                std::unique_ptr<Component> c = registry_.make(type);
                if (!c) {
                    errors_.push_back(where + ": unknown component type \"" + type + "\"");
                    continue;
                }
                Component& ref = *c;
                // Fields first, so OnCreated (when the scene is already awake) sees them.
                readFields(ref, cj);
                o.attachComponent(std::move(c));
            }
    }
    if (auto ch = node.find("children"); ch != node.end()) {
        if (!ch->is_array())
            errors_.push_back(where + ": children: expected a list");
        else
            for (const json& cj : *ch) buildObject(cj, o, base, label, depth + 1);
    }
    if (auto a = node.find("active"); a != node.end()) {
        if (a->is_boolean())
            o.setActive(a->get<bool>());
        else
            errors_.push_back(where + ": active: expected true or false");
    }
    return &o;
}

void SceneLoader::resolveRefs() {
    for (PendingRef& r : refs_) {
        if (!r.value.is_string()) {
            errors_.push_back(r.where + ": expected an object path");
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
        if (!target) {
            errors_.push_back(r.where + ": no object \"" + path + "\"");
            continue;
        }
        if (!r.slot->assign(target)) errors_.push_back(r.where + ": \"" + path + "\" has no " + r.expected);
    }
    refs_.clear();
}

}  // namespace platform
