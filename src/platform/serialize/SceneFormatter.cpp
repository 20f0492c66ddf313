#include "platform/serialize/SceneFormatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/serialize/JsonFields.h"
#include "platform/serialize/JsonLayout.h"

namespace platform {
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A whole number without its fraction ("144.0" becomes 144); other numbers as they are.
ordered_json number(const json& n) {
    if (n.is_number_float()) {
        const double d = n.get<double>();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
        return d;
    }
    return n.is_number_unsigned() ? ordered_json(n.get<std::uint64_t>()) : ordered_json(n.get<std::int64_t>());
}

bool allNumbers(const json& j) {
    return std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); });
}

// "#RRGGBB(AA)" when eight bits per channel hold the colour exactly.
std::optional<std::string> hexColor(Color c) {
    int bytes[4];
    const float channels[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) {
        const long b = std::lround(channels[i] * 255.0f);
        if (b < 0 || b > 255) return std::nullopt;
        bytes[i] = static_cast<int>(b);
    }
    const Color back = Color::rgb8(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                                   static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
    if (!(back == c)) return std::nullopt;
    char text[10];
    if (bytes[3] == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return std::string(text);
}

// Walks a component's declared fields beside their JSON and builds the canonical JSON:
// fields in declaration order, values in canonical form, and (unless `keepDefaults`)
// without the fields whose values equal the component's current ones (a fresh
// component's: its defaults). List elements are always kept, in order.
class CanonicalFields final : public FieldVisitor {
public:
    CanonicalFields(const json& fields, std::string where, bool keepDefaults, std::vector<std::string>& errors)
        : where_(std::move(where)), keep_(keepDefaults), errors_(errors) {
        stack_.push_back({&fields, ordered_json::object(), {}, false, true, ""});
    }

    ordered_json result() const { return stack_.front().out; }
    // Whether the top-level field `name` held its default value.
    bool isDefault(const std::string& name) const {
        return std::find(nonDefault_.begin(), nonDefault_.end(), name) == nonDefault_.end();
    }
    void reportUnknownFields() {
        const Frame& f = stack_.front();
        if (!f.node->is_object()) return;
        for (const auto& [key, value] : f.node->items())
            if (key != "type" && std::find(f.seen.begin(), f.seen.end(), key) == f.seen.end())
                errors_.push_back(where_ + "." + key + ": unknown field");
    }

    void visitBool(std::string_view name, bool& v) override {
        if (const json* j = field(name)) {
            if (j->is_boolean())
                put(name, *j, j->get<bool>() == v);
            else
                error(name, "expected true or false");
        }
    }
    void visitInt(std::string_view name, int& v) override {
        if (const json* j = field(name)) {
            if (j->is_number_integer())
                put(name, number(*j), j->get<int>() == v);
            else
                error(name, "expected a whole number");
        }
    }
    void visitFloat(std::string_view name, float& v) override {
        if (const json* j = field(name)) {
            if (j->is_number())
                put(name, number(*j), j->get<float>() == v);
            else
                error(name, "expected a number");
        }
    }
    void visitString(std::string_view name, std::string& v) override {
        if (const json* j = field(name)) {
            if (j->is_string())
                put(name, *j, j->get<std::string>() == v);
            else
                error(name, "expected a string");
        }
    }
    void visitVec2(std::string_view name, Vec2& v) override {
        if (const json* j = field(name)) {
            if (j->is_array() && j->size() == 2 && allNumbers(*j))
                put(name, ordered_json::array({number((*j)[0]), number((*j)[1])}),
                    Vec2((*j)[0].get<float>(), (*j)[1].get<float>()) == v);
            else
                error(name, "expected [x, y]");
        }
    }
    void visitVec3(std::string_view name, Vec3& v) override {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_array() || (j->size() != 2 && j->size() != 3) || !allNumbers(*j)) {
            error(name, "expected [x, y] or [x, y, z]");
            return;
        }
        const Vec3 read((*j)[0].get<float>(), (*j)[1].get<float>(), j->size() == 3 ? (*j)[2].get<float>() : 0.0f);
        ordered_json out = ordered_json::array({number((*j)[0]), number((*j)[1])});
        if (read.z != 0.0f) out.push_back(number((*j)[2]));
        put(name, out, read == v);
    }
    void visitColor(std::string_view name, Color& v) override {
        const json* j = field(name);
        if (!j) return;
        Color read;
        ordered_json out;
        if (j->is_string()) {
            if (!parseHexColor(j->get<std::string>(), read)) {
                error(name, "expected a colour like \"#FF8800\" or \"#FF880080\"");
                return;
            }
        } else if (j->is_array() && (j->size() == 3 || j->size() == 4) && allNumbers(*j)) {
            read = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                    j->size() == 4 ? (*j)[3].get<float>() : 1.0f};
            out = ordered_json::array();
            for (const json& e : *j) out.push_back(number(e));
        } else {
            error(name, "expected a colour like \"#FF8800\" or [r, g, b, a]");
            return;
        }
        if (const auto hex = hexColor(read)) out = *hex;
        put(name, out, read == v);
    }
    void visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) override {
        const json* j = field(name);
        if (!j) return;
        for (const EnumEntry& e : entries)
            if ((j->is_string() && j->get<std::string>() == e.name) || (j->is_number_integer() && j->get<int>() == e.value)) {
                put(name, std::string(e.name), e.value == v);
                return;
            }
        std::string names;
        for (const EnumEntry& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
        error(name, "expected one of " + names);
    }
    void visitRef(std::string_view name, RefSlot& slot) override {
        const json* j = field(name);
        if (!j) return;
        if (j->is_null())
            put(name, nullptr, slot.target() == nullptr);
        else if (j->is_string())
            put(name, *j, false);
        else
            error(name, "expected an object path");
    }
    void visitAsset(std::string_view name, AssetSlot& slot) override {
        const json* j = field(name);
        if (!j) return;
        if (j->is_null() || (j->is_string() && j->get<std::string>().empty()))
            put(name, *j, slot.path().empty());
        else if (j->is_string())
            put(name, *j, j->get<std::string>() == slot.path());
        else
            error(name, "expected a file path");
    }
    void visitStruct(std::string_view name, StructSlot& slot) override {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_object()) {
            error(name, "expected an object");
            return;
        }
        stack_.push_back({j, ordered_json::object(), {}, false, true, at(name)});
        slot.visit(*this);
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        for (const auto& [key, value] : j->items())
            if (std::find(f.seen.begin(), f.seen.end(), key) == f.seen.end())
                errors_.push_back(where_ + "." + f.path + "." + key + ": unknown field");
        put(name, std::move(f.out), f.allDefault);
    }
    void visitList(std::string_view name, ListSlot& slot) override {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_array()) {
            error(name, "expected a list");
            return;
        }
        // As the loader does: the list takes the file's length, elements read over the
        // current ones.
        const std::size_t before = slot.size();
        slot.resize(j->size());
        const std::string path = at(name);
        ordered_json out = ordered_json::array();
        bool allDefault = before == j->size();
        for (std::size_t i = 0; i < j->size(); ++i) {
            stack_.push_back({&(*j)[i], nullptr, {}, true, true, path});
            slot.visitElement(i, *this, std::to_string(i));
            allDefault = allDefault && stack_.back().allDefault;
            out.push_back(std::move(stack_.back().out));
            stack_.pop_back();
        }
        put(name, std::move(out), allDefault);
    }

private:
    struct Frame {
        const json* node;
        ordered_json out;
        std::vector<std::string> seen;
        bool isArray;
        bool allDefault;
        std::string path;
    };

    const json* field(std::string_view name) {
        Frame& f = stack_.back();
        if (f.isArray) return f.node;
        if (!f.node->is_object()) return nullptr;
        f.seen.emplace_back(name);
        const auto it = f.node->find(std::string(name));
        return it == f.node->end() ? nullptr : &*it;
    }
    std::string at(std::string_view name) const {
        const Frame& f = stack_.back();
        if (f.isArray) return f.path + "[" + std::string(name) + "]";
        return f.path.empty() ? std::string(name) : f.path + "." + std::string(name);
    }
    void error(std::string_view name, const std::string& what) {
        errors_.push_back(where_ + "." + at(name) + ": " + what);
    }
    void put(std::string_view name, ordered_json value, bool isDefault) {
        Frame& f = stack_.back();
        if (!isDefault) {
            f.allDefault = false;
            if (stack_.size() == 1) nonDefault_.emplace_back(name);
        }
        if (f.isArray)
            f.out = std::move(value);
        else if (keep_ || !isDefault)
            f.out[std::string(name)] = std::move(value);
    }

    std::vector<Frame> stack_;
    std::string where_;
    bool keep_;
    std::vector<std::string>& errors_;
    std::vector<std::string> nonDefault_;
};

bool readJson(const std::filesystem::path& file, json& out, std::string& error) {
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

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

void checkKeys(const json& node, std::initializer_list<const char*> known, const std::string& where,
               std::vector<std::string>& errors) {
    for (const auto& [key, value] : node.items())
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            errors.push_back(where + ": unknown key \"" + key + "\"");
}

}  // namespace

// An object inside a template: its JSON, its place in the template's object order, and
// whether its values come from the template file alone (not from an include or a nested
// instance, whose values the formatter does not work out).
struct SceneFormatter::Found {
    const json* node;
    bool rect;
    bool exact;
    int index;
};

SceneFormatter::SceneFormatter(Scene& scene, const AssetStore& assets, const ComponentRegistry& registry)
    : scene_(scene), assets_(assets), registry_(registry) {
    plain_ = &scene_.createObject("defaults", &scene_.templates(), false);
    rect_ = &scene_.createObject("rectDefaults", &scene_.templates(), true);
}

SceneFormatter::~SceneFormatter() {
    scene_.destroy(*plain_);
    scene_.destroy(*rect_);
}

std::optional<std::string> SceneFormatter::format(const json& doc, const std::string& label) {
    errors_.clear();
    ordered_json out;
    if (doc.is_object() && (doc.contains("objects") || doc.contains("templates"))) {
        checkKeys(doc, {"objects", "templates"}, label, errors_);
        for (const char* list : {"objects", "templates"}) {
            const auto it = doc.find(list);
            if (it == doc.end()) continue;
            if (!it->is_array()) {
                errors_.push_back(label + ": " + list + ": expected a list");
                continue;
            }
            ordered_json objects = ordered_json::array();
            for (const json& o : *it) objects.push_back(object(o, label, "", 0));
            if (!objects.empty() || std::string(list) == "objects") out[list] = std::move(objects);
        }
    } else {
        out = object(doc, label, "", 0);
    }
    if (!errors_.empty()) return std::nullopt;
    return Nomvale::JsonLayout::Dump(out, kLineWidth);
}

ordered_json SceneFormatter::object(const json& node, const std::string& label, const std::string& parent,
                                    int depth) {
    if (depth > 64) {
        errors_.push_back(label + ": objects nested too deeply");
        return nullptr;
    }
    if (!node.is_object()) {
        errors_.push_back(label + ": " + parent + ": expected an object description");
        return nullptr;
    }
    if (node.contains("include")) {
        checkKeys(node, {"include"}, label + ": " + parent, errors_);
        if (!node["include"].is_string()) errors_.push_back(label + ": " + parent + ": include: expected a file path");
        return ordered_json{{"include", node["include"]}};
    }
    if (node.contains("instance")) return instance(node, label, parent, depth);

    ordered_json out = ordered_json::object();
    const json* name = node.contains("name") ? &node["name"] : nullptr;
    const std::string path = joinPath(parent, name && name->is_string() ? name->get<std::string>() : "GameObject");
    const std::string where = label + ": " + path;
    checkKeys(node, {"name", "active", "tag", "rect", "transform", "components", "children"}, where, errors_);
    if (name) {
        if (name->is_string())
            out["name"] = *name;
        else
            errors_.push_back(where + ": name: expected a string");
    }
    auto flag = [&](const char* key, bool fallback) {
        const auto it = node.find(key);
        if (it == node.end()) return fallback;
        if (it->is_boolean()) return it->get<bool>();
        errors_.push_back(where + ": " + key + ": expected true or false");
        return fallback;
    };
    if (!flag("active", true)) out["active"] = false;
    if (const auto tag = node.find("tag"); tag != node.end()) {
        if (!tag->is_string())
            errors_.push_back(where + ": tag: expected a string");
        else if (!tag->get<std::string>().empty())
            out["tag"] = *tag;
    }
    const bool rect = flag("rect", false);
    if (rect) out["rect"] = true;
    if (const auto t = node.find("transform"); t != node.end()) {
        ordered_json fields = transform(*t, rect, where);
        if (!fields.empty()) out["transform"] = std::move(fields);
    }
    if (const auto cs = node.find("components"); cs != node.end()) {
        if (!cs->is_array()) {
            errors_.push_back(where + ": components: expected a list");
        } else if (!cs->empty()) {
            ordered_json list = ordered_json::array();
            for (const json& c : *cs) list.push_back(component(c, where));
            out["components"] = std::move(list);
        }
    }
    if (const auto ch = node.find("children"); ch != node.end()) {
        if (!ch->is_array()) {
            errors_.push_back(where + ": children: expected a list");
        } else if (!ch->empty()) {
            ordered_json list = ordered_json::array();
            for (const json& c : *ch) list.push_back(object(c, label, path, depth + 1));
            out["children"] = std::move(list);
        }
    }
    return out;
}

ordered_json SceneFormatter::transform(const json& node, bool rect, const std::string& where) {
    Transform& fresh = (rect ? rect_ : plain_)->transform();
    CanonicalFields fields(node, where + ": " + std::string(fresh.typeName()), false, errors_);
    fresh.visitFields(fields);
    fields.reportUnknownFields();
    return fields.result();
}

ordered_json SceneFormatter::component(const json& node, const std::string& where) {
    const std::string type = node.is_object() ? node.value("type", std::string()) : std::string();
    std::unique_ptr<Component> fresh = registry_.make(type);
    if (!fresh) {
        errors_.push_back(where + ": unknown component type \"" + type + "\"");
        return nullptr;
    }
    CanonicalFields fields(node, where + ": " + std::string(fresh->typeName()), false, errors_);
    fresh->visitFields(fields);
    fields.reportUnknownFields();
    ordered_json out = {{"type", type}};
    const ordered_json values = fields.result();
    for (const auto& [key, value] : values.items()) out[key] = value;
    return out;
}

const json* SceneFormatter::templateFile(const std::string& file, const std::string& where) {
    std::string error;
    const json* doc = cachedFile(file, error);
    if (!doc) {
        errors_.push_back(where + ": instance: " + file + ": " + error);
        return nullptr;
    }
    if (!doc->is_object() || doc->contains("include") || doc->contains("instance") || doc->contains("objects")) {
        errors_.push_back(where + ": instance: " + file + ": a template file holds one object");
        return nullptr;
    }
    return doc;
}

const json* SceneFormatter::cachedFile(const std::string& file, std::string& error) {
    if (auto it = files_.find(file); it != files_.end()) return &it->second;
    json doc;
    if (!readJson(assets_.resolve(file), doc, error)) return nullptr;
    return &files_.emplace(file, std::move(doc)).first->second;
}

std::optional<SceneFormatter::Found> SceneFormatter::findInTemplate(const json& root, const std::string& path) {
    // The file an include or nested instance stands for, or the node itself.
    auto resolve = [&](const json& node) -> const json* {
        if (!node.is_object()) return nullptr;
        const char* key = node.contains("include") ? "include" : node.contains("instance") ? "instance" : nullptr;
        if (!key) return &node;
        std::string error;
        const json* sub = node[key].is_string() ? cachedFile(node[key].get<std::string>(), error) : nullptr;
        return sub && sub->is_object() ? sub : nullptr;
    };
    // Objects in the order the loader builds them: parents first, children in order.
    int index = 0;
    std::optional<Found> found;
    auto walk = [&](auto& self, const json& node, const std::string& at, bool exact, int depth) -> void {
        const json* here = resolve(node);
        if (found || depth > 64 || !here) return;
        exact = exact && here == &node;
        if (at == path) {
            found = Found{here, here->value("rect", false), exact, index};
            return;
        }
        ++index;
        if (const auto ch = here->find("children"); ch != here->end() && ch->is_array())
            for (const json& c : *ch) {
                const json* child = resolve(c);
                if (!child) continue;
                const std::string name =
                    c.is_object() && c.contains("name") ? c.value("name", std::string()) : child->value("name", std::string("GameObject"));
                self(self, c, joinPath(at, name), exact, depth + 1);
            }
    };
    walk(walk, root, "", true, 0);
    return found;
}

ordered_json SceneFormatter::instance(const json& node, const std::string& label, const std::string& parent,
                                      int depth) {
    (void)depth;
    const std::string where = label + ": " + joinPath(parent, node.value("name", std::string("(instance)")));
    checkKeys(node, {"instance", "name", "active", "tag", "overrides"}, where, errors_);
    const json& fileJson = node["instance"];
    if (!fileJson.is_string()) {
        errors_.push_back(where + ": instance: expected a template file path");
        return nullptr;
    }
    const std::string file = fileJson.get<std::string>();
    const json* tmpl = templateFile(file, where);
    if (!tmpl) return nullptr;
    ordered_json out = {{"instance", file}};
    // The root's name, activity and tag, where they differ from the template's.
    for (const char* key : {"name", "active", "tag"}) {
        const auto it = node.find(key);
        if (it == node.end()) continue;
        const bool isName = std::string(key) == "name";
        const bool isActive = std::string(key) == "active";
        if (isActive ? !it->is_boolean() : !it->is_string()) {
            errors_.push_back(where + ": " + key + ": expected " + (isActive ? "true or false" : "a string"));
            continue;
        }
        const json fallback = isName ? json("GameObject") : isActive ? json(true) : json("");
        if (*it != tmpl->value(key, fallback)) out[key] = *it;
    }
    const auto overrides = node.find("overrides");
    if (overrides == node.end()) return out;
    if (!overrides->is_object()) {
        errors_.push_back(where + ": overrides: expected an object of \"path/Component.field\": value");
        return out;
    }

    // Overrides grouped by their target (object, then transform or component), in the
    // order the template holds them.
    struct Group {
        std::string path, type;
        const json* templateFields;  // the template's component or transform, or nullptr
        bool rect, exact;
        json fields = json::object();
    };
    std::map<std::pair<int, int>, Group> groups;
    for (const auto& [key, value] : overrides->items()) {
        const std::size_t slash = key.rfind('/');
        const std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
        const std::string target = slash == std::string::npos ? key : key.substr(slash + 1);
        const std::size_t dot = target.find('.');
        const std::string type = target.substr(0, dot);
        const std::string field = dot == std::string::npos ? std::string() : target.substr(dot + 1);
        if (type.empty() || field.empty() || field.find('.') != std::string::npos) {
            errors_.push_back(where + ": overrides.\"" + key + "\": expected \"path/Component.field\"");
            continue;
        }
        const std::optional<Found> found = findInTemplate(*tmpl, path);
        if (!found) {
            errors_.push_back(where + ": overrides.\"" + key + "\": no object \"" + path + "\" in " + file);
            continue;
        }
        int targetIndex = -1;
        const json* templateFields = nullptr;
        if (type == "transform") {
            if (const auto t = found->node->find("transform"); t != found->node->end()) templateFields = &*t;
        } else if (const auto cs = found->node->find("components"); cs != found->node->end() && cs->is_array()) {
            for (std::size_t i = 0; i < cs->size(); ++i)
                if ((*cs)[i].is_object() && (*cs)[i].value("type", std::string()) == type) {
                    targetIndex = static_cast<int>(i);
                    templateFields = &(*cs)[i];
                    break;
                }
        }
        if (type != "transform" && targetIndex < 0) {
            errors_.push_back(where + ": overrides.\"" + key + "\": no " + type + " on \"" + joinPath(where, path) +
                              "\"");
            continue;
        }
        Group& g = groups.try_emplace({found->index, targetIndex}, Group{path, type, templateFields, found->rect,
                                                                         found->exact})
                       .first->second;
        g.fields[field] = value;
    }

    ordered_json canonical = ordered_json::object();
    for (auto& [at, g] : groups) {
        std::unique_ptr<Component> made;
        Component* fresh = nullptr;
        Component* freshForTemplate = nullptr;
        std::unique_ptr<Component> madeForTemplate;
        if (g.type == "transform") {
            fresh = freshForTemplate = &(g.rect ? rect_ : plain_)->transform();
        } else {
            made = registry_.make(g.type);
            madeForTemplate = registry_.make(g.type);
            fresh = made.get();
            freshForTemplate = madeForTemplate.get();
        }
        if (!fresh) {
            errors_.push_back(where + ": overrides: unknown component type \"" + g.type + "\"");
            continue;
        }
        const std::string objectWhere = label + ": " + joinPath(joinPath(parent, out.value("name", tmpl->value("name", std::string("GameObject")))), g.path);
        CanonicalFields values(g.fields, objectWhere + ": " + std::string(fresh->typeName()), true, errors_);
        fresh->visitFields(values);
        values.reportUnknownFields();
        // What the template itself gives each field (its defaults left out).
        std::vector<std::string> ignored;
        CanonicalFields inTemplate(g.templateFields ? *g.templateFields : json::object(), "", false, ignored);
        freshForTemplate->visitFields(inTemplate);
        const ordered_json templateValues = inTemplate.result();
        const ordered_json overridden = values.result();
        for (const auto& [field, value] : overridden.items()) {
            if (g.exact) {
                const auto t = templateValues.find(field);
                if (t != templateValues.end() ? *t == value : values.isDefault(field)) continue;
            }
            canonical[(g.path.empty() ? "" : g.path + "/") + g.type + "." + field] = value;
        }
    }
    if (!canonical.empty()) out["overrides"] = std::move(canonical);
    return out;
}

}  // namespace platform
