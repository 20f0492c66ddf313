/*
 * Builds scene objects from JSON in two passes. The first descends through objects, included files
 * and template instances, creating each object and reading its component fields, while references
 * and finished components are only queued. The second runs once the whole document is built: it
 * resolves the queued references by path, then checks the components, which needs the resolved
 * targets. Problems gather in one shared list and rarely stop the load, so a bad part is reported
 * and its siblings are still built. A stack of the files being read catches files that include or
 * instance themselves.
 */
#include "platform/serialize/SceneLoader.h"

#include <algorithm>

#include "platform/assets/AssetStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/TemplateInstance.h"

namespace platform {
using nlohmann::json;
namespace fs = std::filesystem;

SceneLoader::SceneLoader(Scene& scene, AssetStore& assets, const ComponentRegistry& registry)
    : scene_(scene), assets_(assets), registry_(registry) {}

// The file is recorded before it is read, so it is in files_ even when reading fails. The path
// doubles as the label that problems carry.
bool SceneLoader::load(const fs::path& file) {
    files_.insert(file.generic_string());
    DataReader reader(file.string(), problems_);
    // The file named by the caller may be anywhere; the paths inside it are content paths.
    const std::optional<json> doc = reader.readJson(assets_.resolve(file.string()));
    return doc && loadDocument(*doc, file.string());
}

bool SceneLoader::loadDocument(const json& doc, const std::string& label) {
    // problems_ keeps growing over several loads, so success means that this call added none, not
    // that the list is empty.
    const std::size_t before = problems_.size();
    DataReader reader(label, problems_);
    if (!reader.object(doc, "", {"objects", "templates"})) return false;
    std::vector<GameObject*> roots;
    // The document itself is the bottom of the stack, so a nested file that names it by the same
    // text is caught as a loop.
    reading_ = {label};
    // Activation stays suspended until references are resolved and checks have run. Only objects
    // built under the scene root are handed over to be resumed; templates are built but not
    // collected in roots.
    scene_.suspendActivation();
    if (const json* t = reader.list(doc, "", "templates"))
        for (const json& o : *t) buildObject(o, scene_.templates(), nullptr, reader, 0);
    if (const json* objects = reader.list(doc, "", "objects"))
        for (const json& o : *objects)
            if (GameObject* g = buildObject(o, scene_.root(), nullptr, reader, 0)) roots.push_back(g);
    resolveRefs();
    checkBuilt();
    reading_.clear();
    scene_.resumeActivation(roots);
    return problems_.size() == before;
}

// Builds the file's object in place of the including node. It gets no base, so its "./" references
// start at its own root and not at that of the including file. A successful enter() must be paired
// with the pop_back() below, also when the file can't be read; a refused one pushed nothing.
GameObject* SceneLoader::include(const json& file, GameObject& parent, DataReader& from, int depth) {
    if (!file.is_string()) {
        from.problem("include", "expected a file path");
        return nullptr;
    }
    const std::string path = file.get<std::string>();
    if (!enter(path, from, "include")) return nullptr;
    files_.insert(path);
    DataReader reader(path, problems_);
    const std::optional<json> sub = reader.readContentJson(assets_.contentRoot(), path);
    GameObject* built = nullptr;
    if (sub)
        built = buildObject(*sub, parent, nullptr, reader, depth + 1);
    else
        problems_.back().message += " (included from " + from.file() + ")";
    reading_.pop_back();
    return built;
}

// Pushes the file on the stack of open files, or reports the loop and leaves the stack as it was.
// With A, B, C open, entering B again reports "B -> C -> B": the chain starts at the first visit
// of the repeated file.
bool SceneLoader::enter(const std::string& file, DataReader& reader, std::string_view field) {
    if (std::find(reading_.begin(), reading_.end(), file) == reading_.end()) {
        reading_.push_back(file);
        return true;
    }
    std::string chain;
    for (auto it = std::find(reading_.begin(), reading_.end(), file); it != reading_.end(); ++it) chain += *it + " -> ";
    reader.problem(field, "a loop: " + chain + file);
    return false;
}

// Builds one node and, recursively, what is below it. A null base marks the root of a file or a
// top-level object, which then becomes the base that "./" references below it start from. Returns
// null when nothing was built; callers carry on with the next node.
GameObject* SceneLoader::buildObject(const json& node, GameObject& parent, GameObject* base, DataReader& reader,
                                     int depth) {
    reader.setObject(parent.path());
    // Includes and instances add to the depth too, so the limit holds across files and not just
    // within one.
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
            // Building the child moved the shared reader to the child's path; without this, later
            // problems of this object would be reported under the child.
            reader.setObject(o.path().empty() ? name : o.path());
        }
    }
    bool active = true;
    if (reader.read(node, "", "active", active)) o.setActive(active);
    return &o;
}

// Parsed templates are cached by path, so many instances of one file read it once. A failed file
// is not cached and is reported again for each instance that uses it. The message is added to the
// last problem, which relies on the failed read having appended one.
const json* SceneLoader::templateFile(const std::string& file, DataReader& from) {
    if (const auto it = templateFiles_.find(file); it != templateFiles_.end()) return &it->second;
    files_.insert(file);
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

// Builds a copy of the template with the ordinary object code, then reads the overrides over it.
// Null means that no copy was made; a bad override is reported but the copy is kept.
GameObject* SceneLoader::instance(const json& node, GameObject& parent, GameObject* base, DataReader& reader,
                                  int depth) {
    const std::string name = node.value("name", std::string());
    // The object doesn't exist yet, so its path is put together by hand: parent "UI" and name
    // "Play" give "UI/Play", and without a name problems fall to "UI".
    reader.setObject(parent.path().empty() ? name : name.empty() ? parent.path() : parent.path() + "/" + name);
    reader.unknownFields(node, "", TemplateInstance::isKey);
    std::string file;
    if (!reader.read(node, "", "instance", file)) return nullptr;
    const json* original = templateFile(file, reader);
    if (!original) return nullptr;
    // The root takes the instance's name, activity and tag; the template's own references
    // ("./x") start at the instance root.
    json root = *original;
    // Only keys the instance gives replace those of the template. They are written to a copy, so
    // the cached template stays unchanged for the next instance.
    for (const char* key : {"name", "active", "tag"})
        if (const json* v = DataReader::member(node, key)) root[key] = *v;
    if (!enter(file, reader, "instance")) return nullptr;
    DataReader templateReader(file, problems_);
    GameObject* o = buildObject(root, parent, nullptr, templateReader, depth + 1);
    reading_.pop_back();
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
        // The JSON library's items() walks the keys in sorted order, not in the order of the file.
        // A target is returned only for a key that parses, so parsing it again below can be
        // dereferenced.
        if (Component* target = overrideTarget(key, *o, file, reader)) {
            reader.setObject(target->gameObject().path());
            const std::string field = TemplateInstance::parseKey(key)->field;
            // This must come before readFields: the fresh references carry the same owner and
            // field names and would be erased along with the replaced ones.
            forgetRefs(*target, field, value);
            readFields(*target, json{{field, value}}, base ? base : o, reader);
            // The copy's components were appended last, so the search runs from the back.
            // Transforms are not in built_, so an override of one leaves no mark.
            for (auto b = built_.rbegin(); b != built_.rend(); ++b)
                if (b->component == target) {
                    // Only the top field is kept: "points[2].x" marks "points". checkBuilt() cuts
                    // its field names the same way, so a fault there is reported against the file
                    // with the override.
                    b->overriddenIn[field.substr(0, field.find_first_of(".["))] = reader.file();
                    break;
                }
        }
        reader.setObject(o->path());
    }
    return o;
}

// Finds the component a key such as "Door/Lock.open" means, with an empty path standing for the
// copy's root. Each failure is reported here, so the caller merely skips the key.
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
    if (const std::string twice = ambiguity(copy, target->path); !twice.empty()) {
        reader.problem(at, "\"" + target->path + "\" could mean two objects: " + twice);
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
        // value() throws on anything but an object, so other entries ask the registry for an empty
        // type name instead.
        const std::string type = cj.is_object() ? cj.value("type", std::string()) : std::string();
        std::unique_ptr<Component> c = registry_.make(type);
        if (!c) {
            reader.problem("", "unknown component type \"" + type + "\"");
            continue;
        }
        // Fields first, so OnCreated (when the scene is already awake) sees them.
        readFields(*c, cj, base, reader);
        // The raw pointer stays valid after the move below, which hands over ownership without
        // moving the component.
        built_.push_back({c.get(), reader.file(), {}});
        o.attachComponent(std::move(c));
    }
}

// Serves whole components, transforms and single overrides alike. The component visits its own
// fields, and only after that can keys nobody asked for be reported. References queued meanwhile
// are those from firstRef on; they get their base and owner here, as the field reader knows
// neither.
void SceneLoader::readFields(Component& c, const json& fields, GameObject* base, DataReader& reader) {
    const std::size_t firstRef = refs_.size();
    JsonFieldReader fieldReader(fields, std::string(c.typeName()), reader, FieldReadRules{.assets = &assets_}, &refs_);
    c.visitFields(fieldReader);
    fieldReader.reportUnknownFields({"type"});
    for (std::size_t i = firstRef; i < refs_.size(); ++i) {
        refs_[i].base = base;
        refs_[i].owner = &c;
    }
}

namespace {

// Whether an override's value `v` rewrites the reference at `rest` below it (".member",
// "[i]", chained): a list it gives replaces every element; an object replaces only the
// members it names.
bool rewrites(const json& v, std::string_view rest) {
    // For example, {"target": "./B"} rewrites ".target" but not ".method", which keeps its earlier
    // reference; a list rewrites "[0].target" whatever it holds.
    if (rest.empty() || v.is_array()) return true;
    if (!v.is_object() || rest.front() != '.') return false;
    rest.remove_prefix(1);
    const std::size_t end = rest.find_first_of(".[");
    const auto member = v.find(std::string(rest.substr(0, end)));
    return member != v.end() && rewrites(*member, end == std::string_view::npos ? "" : rest.substr(end));
}

}  // namespace

// Drops queued references that an override replaces, so that the template's old path is neither
// resolved nor reported. The character after the prefix is tested because "Door.key" is also the
// start of "Door.keyhole", a different field.
void SceneLoader::forgetRefs(const Component& c, std::string_view field, const json& value) {
    const std::string prefix = std::string(c.typeName()) + "." + std::string(field);
    std::erase_if(refs_, [&](const PendingRef& r) {
        const std::string& at = r.at.field;
        if (r.owner != &c || !at.starts_with(prefix)) return false;
        const std::string_view rest = std::string_view(at).substr(prefix.size());
        return (rest.empty() || rest.front() == '.' || rest.front() == '[') && rewrites(value, rest);
    });
}

// Runs after all objects exist, so a reference may name an object that comes later in the file.
// The prefix picks the start: "template:" the template shelf, "." or "./" the base of the file,
// anything else the scene root. "./Door/Key" thus looks up "Door/Key" below the base.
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
        // The object the path starts from, and the path below it.
        const GameObject* from = &scene_.root();
        std::string_view below = path;
        if (path.rfind("template:", 0) == 0) {
            from = &scene_.templates();
            below = std::string_view(path).substr(9);
        } else if (path == "." || path.rfind("./", 0) == 0) {
            from = r.base;
            below = path == "." ? std::string_view() : std::string_view(path).substr(2);
        }
        GameObject* target = from ? (below.empty() ? const_cast<GameObject*>(from) : from->find(below)) : nullptr;
        std::string twice = target ? ambiguity(*from, below) : std::string();
        if (!target) {
            fail("no object \"" + path + "\"");
            // checkBuilt() builds the same key, path and field split by a newline, to avoid
            // reporting a missing call target twice.
            unresolved_.insert(r.at.object + "\n" + r.at.field);
        } else if (!twice.empty()) {
            fail("\"" + path + "\" could mean two objects: " + twice);
        } else if (!r.slot->assign(target)) {
            fail("\"" + path + "\" has no " + r.expected);
        }
    }
    refs_.clear();
}

// Describes the first step of the path where several siblings share the name, or returns an empty
// string. With two children "A" under the root, "A/B" gives: 2 objects named "A" in the scene
// root. Empty steps are skipped, and a missing child ends the walk without a complaint.
std::string SceneLoader::ambiguity(const GameObject& from, std::string_view path) {
    const GameObject* at = &from;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            const auto named = std::count_if(at->children().begin(), at->children().end(),
                                             [&](const auto& child) { return child->name() == part; });
            if (named > 1)
                return std::to_string(named) + " objects named \"" + std::string(part) + "\" in " +
                       (at->path().empty() ? std::string("the scene root") : "\"" + at->path() + "\"");
            at = at->findChild(part);
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return {};
}

void SceneLoader::checkBuilt() {
    for (const Built& b : built_) {
        Component& c = *b.component;
        const std::string type(c.typeName());
        const std::string object = c.gameObject().path();
        // Reports an empty field against the component as a whole, under its type name alone.
        const Report report = [&](std::string_view field, std::string message) {
            const auto overridden = b.overriddenIn.find(field.substr(0, field.find_first_of(".[")));
            problems_.push_back({.file = overridden == b.overriddenIn.end() ? b.file : overridden->second,
                                 .object = object,
                                 .field = field.empty() ? type : type + "." + std::string(field),
                                 .message = std::move(message)});
        };
        forEachCall(c, [&](const std::string& field, PersistentCall& call) {
            // An unknown method was reported where it is written, an unknown target by its
            // reference.
            if (!call.method.empty() && !CallableMethods::find(call.method)) return;
            if (!call.target && unresolved_.count(object + "\n" + type + "." + field + ".target")) return;
            if (const std::string why = call.problem(); !why.empty()) report(field, why);
        });
        for (const ComponentCheck& check : checks_) check(c, report);
    }
    // The entries are raw pointers to components the scene owns, so they must not outlast this
    // load; a later one checks just what it built.
    built_.clear();
    unresolved_.clear();
}

}  // namespace platform
