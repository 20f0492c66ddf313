/*
 * Rewrites a parsed scene or template document as canonical text: members in a fixed order, values
 * in one spelling, and fields that equal their defaults left out. format walks the objects through
 * object, which hands transforms and components to CanonicalFields and template instances to
 * instance. There the overrides are grouped by target in the template's order and then compared
 * with what the template gives. Problems collect in problems_, and a single one makes format
 * return nothing. Content files read along the way stay in files_ from one call to the next.
 */
#include "platform/serialize/SceneFormatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/assets/AssetStore.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/DataReader.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/serialize/JsonLayout.h"
#include "platform/serialize/TemplateInstance.h"

namespace platform {
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A whole number without its fraction ("144.0" becomes 144); other numbers as they are.
ordered_json number(const json& n) {
    if (n.is_number_float()) {
        const double d = n.get<double>();
        // Below 9.0e15, just under 2^53, a double holds every whole number exactly, so the cast
        // keeps the value. The finite check comes first, because casting infinity to an integer is
        // undefined.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
        return d;
    }
    // Unsigned numbers are kept apart because the upper half of their range does not fit a signed
    // 64-bit integer.
    return n.is_number_unsigned() ? ordered_json(n.get<std::uint64_t>()) : ordered_json(n.get<std::int64_t>());
}

// "#RRGGBB(AA)" when eight bits per channel hold the colour exactly.
std::optional<std::string> hexColor(Color c) {
    int bytes[4];
    const float channels[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) {
        // Rounding alone would change colours, hence the comparison below: 0.5 scales to 127.5 and
        // rounds to 128, but 128 / 255 is about 0.502, so such a colour stays a list of numbers.
        const long b = std::lround(channels[i] * 255.0f);
        if (b < 0 || b > 255) return std::nullopt;
        bytes[i] = static_cast<int>(b);
    }
    const Color back = Color::rgb8(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                                   static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
    if (!(back == c)) return std::nullopt;
    // Room for the longest form: the hash sign, eight digits and the closing zero make 10.
    char text[10];
    // Full alpha is left out, so an opaque colour gets the six-digit form.
    if (bytes[3] == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return std::string(text);
}

// Walks a component's declared fields beside their JSON and builds the canonical JSON:
// fields in declaration order, values in canonical form, and (unless `keepDefaults`)
// without the fields whose values equal the component's current ones (a fresh
// component's: its defaults). Values are checked by the DataReader, as the loader does;
// list elements are always kept, in order.
class CanonicalFields final : public FieldVisitor {
public:
    CanonicalFields(const json& fields, std::string path, DataReader& reader, bool keepDefaults)
        : reader_(reader), keep_(keepDefaults) {
        // The frame points into fields without copying it, so that JSON must outlive this visitor.
        // allDefault starts out true and put clears it at the first value that differs.
        stack_.push_back({&fields, ordered_json::object(), {}, false, true, std::move(path)});
    }

    ordered_json result() const { return stack_.front().out; }
    // Whether the top-level field `name` held its default value.
    bool isDefault(const std::string& name) const {
        // Only put adds names here, so a field that was absent or could not be read also counts as
        // default. Ask after the visit, and only about fields that are in the result.
        return std::find(nonDefault_.begin(), nonDefault_.end(), name) == nonDefault_.end();
    }
    // The type member names the component and is no declared field, so it is let through here.
    void reportUnknownFields() { unknownIn(stack_.front(), {"type"}); }

    void visitBool(std::string_view name, bool& v) override {
        // Read into a local and not into v: v holds the default to compare with, and it may belong
        // to a transform that is used again for later objects. The other value visits do the same.
        bool read = false;
        if (const json* j = field(name); j && reader_.read(*j, at(name), read)) put(name, read, read == v);
    }
    void visitInt(std::string_view name, int& v) override {
        int read = 0;
        if (const json* j = field(name); j && reader_.read(*j, at(name), read)) put(name, read, read == v);
    }
    void visitFloat(std::string_view name, float& v) override {
        float read = 0;
        // The number is written from the JSON and not from the float: 0.1 would come back from a
        // float as 0.10000000149. The comparison with the default is still made as float, the
        // precision the component has.
        if (const json* j = field(name); j && reader_.read(*j, at(name), read)) put(name, number(*j), read == v);
    }
    void visitString(std::string_view name, std::string& v) override {
        std::string read;
        if (const json* j = field(name); j && reader_.read(*j, at(name), read)) put(name, read, read == v);
    }
    void visitVec2(std::string_view name, Vec2& v) override {
        Vec2 read;
        if (const json* j = field(name); j && reader_.read(*j, at(name), read))
            put(name, ordered_json::array({number((*j)[0]), number((*j)[1])}), read == v);
    }
    void visitVec3(std::string_view name, Vec3& v) override {
        Vec3 read;
        const json* j = field(name);
        if (!j || !reader_.read(*j, at(name), read)) return;
        ordered_json out = ordered_json::array({number((*j)[0]), number((*j)[1])});
        // A z of 0 is left out, so [1, 2, 0] is written as [1, 2], the short form that may also be
        // given.
        if (read.z != 0.0f) out.push_back(number((*j)[2]));
        put(name, out, read == v);
    }
    void visitColor(std::string_view name, Color& v) override {
        Color read;
        const json* j = field(name);
        if (!j || !reader_.read(*j, at(name), read)) return;
        ordered_json out = ordered_json::array();
        // A colour that fits eight bits per channel becomes a hex string however it was written;
        // any other keeps the file's own numbers.
        if (const auto hex = hexColor(read))
            out = *hex;
        else
            for (const json& e : *j) out.push_back(number(e));
        put(name, out, read == v);
    }
    void visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) override {
        int read = 0;
        // The entry is looked up again by value, so the name written does not depend on how the
        // file gave it. When entries share a value, the first one's name is used.
        if (const json* j = field(name); j && reader_.readEnum(*j, at(name), read, entries))
            for (const EnumEntry& e : entries)
                if (e.value == read) {
                    put(name, std::string(e.name), read == v);
                    return;
                }
    }
    void visitRef(std::string_view name, RefSlot&) override {
        if (const json* j = field(name)) {
            if (j->is_string())
                put(name, j->get<std::string>(), false);
            else
                reader_.problem(at(name), "expected an object path");
        }
    }
    void visitAsset(std::string_view name, AssetSlot& slot) override {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_string()) {
            reader_.problem(at(name), "expected a file path under content/ or null");
            return;
        }
        const std::string path = j->get<std::string>();
        // Only the paths are compared; the asset itself is not loaded.
        put(name, path, path == slot.path());
    }
    // The scene loader follows no links to other files; neither does a scene file.
    void visitLink(std::string_view name, LinkSlot&) override {
        // The call to field also notes the name as seen, so the link is not reported a second time
        // as an unknown member.
        if (field(name)) reader_.problem(at(name), "links to other files are not read here");
    }
    void visitStruct(std::string_view name, StructSlot& slot) override {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_object()) {
            reader_.problem(at(name), "expected an object");
            return;
        }
        stack_.push_back({j, ordered_json::object(), {}, false, true, at(name)});
        slot.visit(*this);
        // Taken off the stack before put, which must write into the parent's frame. The frame is
        // still needed for the check of unknown members and for its flag.
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        unknownIn(f, {});
        // A struct counts as default when none of the fields it read differs. With one changed
        // field out of three, and defaults not kept, just that field is written.
        put(name, std::move(f.out), f.allDefault);
    }
    void visitList(std::string_view name, ListSlot& slot) override {
        const json* j = field(name);
        if (!j) return;
        if (!j->is_array()) {
            reader_.problem(at(name), "expected a list");
            return;
        }
        // As the loader does: the list takes the file's length, and elements are read over
        // the current ones (null ones are left as they are).
        const std::size_t before = slot.size();
        slot.resize(j->size());
        const std::string path = at(name);
        ordered_json out = ordered_json::array();
        // A different length alone makes the list differ: with two elements by default, a file
        // with three is kept even if the third holds nothing but defaults.
        bool allDefault = before == j->size();
        for (std::size_t i = 0; i < j->size(); ++i) {
            if ((*j)[i].is_null()) {
                // The null is written out to hold its place; dropping it would shift the index of
                // the elements after it.
                out.push_back(nullptr);
                allDefault = false;
                continue;
            }
            // The element's output starts as null and stays null if the element cannot be read,
            // which has then been reported.
            stack_.push_back({&(*j)[i], nullptr, {}, true, true, path});
            slot.visitElement(i, *this, std::to_string(i));
            allDefault = allDefault && stack_.back().allDefault;
            // An element is kept even when it equals the default, because its position carries
            // meaning. A struct element with only default values becomes {} when defaults are left
            // out.
            out.push_back(std::move(stack_.back().out));
            stack_.pop_back();
        }
        put(name, std::move(out), allDefault);
    }

private:
    // One level of the walk: the root, a struct or a single list element. For an element, node is
    // the element itself, out is the single value that replaces it, and path is the path of the
    // list.
    struct Frame {
        const json* node;
        ordered_json out;
        std::vector<std::string> seen;
        bool isArray;
        bool allDefault;
        std::string path;
    };

    // The JSON of a field, or nullptr when absent or null (the same to the loader).
    const json* field(std::string_view name) {
        Frame& f = stack_.back();
        // visitList has already skipped null elements, so the node can be handed on as it is.
        if (f.isArray) return f.node;
        f.seen.emplace_back(name);
        return DataReader::member(*f.node, name);
    }
    std::string at(std::string_view name) const {
        const Frame& f = stack_.back();
        if (f.isArray) return f.path + "[" + std::string(name) + "]";
        return DataReader::fieldPath(f.path, name);
    }
    void unknownIn(const Frame& f, std::initializer_list<std::string_view> alsoKnown) {
        reader_.unknownFields(*f.node, f.path, [&](std::string_view key) {
            return std::find(f.seen.begin(), f.seen.end(), key) != f.seen.end() ||
                   std::find(alsoKnown.begin(), alsoKnown.end(), key) != alsoKnown.end();
        });
    }
    // Receives every value that was read, default or not, because the flags must be updated even
    // when the value is then left out.
    void put(std::string_view name, ordered_json value, bool isDefault) {
        Frame& f = stack_.back();
        if (!isDefault) {
            f.allDefault = false;
            // Only the bottom frame holds top-level fields. A struct or list gets here under its
            // own name, since its frame is popped before put is called.
            if (stack_.size() == 1) nonDefault_.emplace_back(name);
        }
        if (f.isArray)
            f.out = std::move(value);
        else if (keep_ || !isDefault)
            f.out[std::string(name)] = std::move(value);
    }

    std::vector<Frame> stack_;
    DataReader& reader_;
    bool keep_;
    std::vector<std::string> nonDefault_;
};

// Either side may be empty without leaving a stray slash: an empty parent gives the name, an empty
// name gives the parent.
std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : name.empty() ? parent : parent + "/" + name;
}

}  // namespace

// An object inside a template: its JSON, its place in the template's object order, and
// whether its values come from the template file alone (not from an include or a nested
// instance, whose values the formatter does not work out).
struct SceneFormatter::Found {
    // Points into the template's document or into a file held in files_, and is valid only as long
    // as that is.
    const json* node;
    bool rect;
    bool exact;
    int index;
};

SceneFormatter::SceneFormatter(Scene& scene, const AssetStore& assets, const ComponentRegistry& registry)
    : scene_(scene), assets_(assets), registry_(registry) {
    // One object of each transform kind, to read the defaults from. They live in the scene's
    // templates and are destroyed with the formatter, so the scene must outlive it.
    plain_ = &scene_.createObject("defaults", &scene_.templates(), false);
    rect_ = &scene_.createObject("rectDefaults", &scene_.templates(), true);
}

SceneFormatter::~SceneFormatter() {
    scene_.destroy(*plain_);
    scene_.destroy(*rect_);
}

std::vector<std::string> SceneFormatter::errors() const { return problemLines(problems_); }

// Formats either a scene, recognised by its objects or templates member, or a single object as a
// template file holds it. The problems of the previous call are dropped first, so errors speaks
// only of the latest one.
std::optional<std::string> SceneFormatter::format(const json& doc, const std::string& label) {
    problems_.clear();
    DataReader reader(label, problems_);
    ordered_json out;
    if (doc.is_object() && (doc.contains("objects") || doc.contains("templates"))) {
        reader.unknownFields(doc, "", {"objects", "templates"});
        for (const char* name : {"objects", "templates"}) {
            const json* list = reader.list(doc, "", name);
            if (!list) continue;
            ordered_json objects = ordered_json::array();
            for (const json& o : *list) objects.push_back(object(o, reader, "", 0));
            // An empty objects list is kept and an empty templates list is dropped, in this order
            // whatever the order in the file.
            if (!objects.empty() || std::string(name) == "objects") out[name] = std::move(objects);
        }
    } else {
        out = object(doc, reader, "", 0);
    }
    // The text is withheld on any problem, because broken parts were dropped or turned into null
    // on the way and writing it would lose them.
    if (!problems_.empty()) return std::nullopt;
    return Nomvale::JsonLayout::Dump(out, kLineWidth);
}

// Formats one object and, through itself, its children. Members are added to out in a fixed order,
// and those that say nothing new, such as active true, an empty tag or an empty list, are left
// out.
ordered_json SceneFormatter::object(const json& node, DataReader& reader, const std::string& parent, int depth) {
    // Until the object's own name is read, problems are reported at its parent.
    reader.setObject(parent);
    // Bounds the recursion, so that a very deep document gives a problem and does not exhaust the
    // stack.
    if (depth > 64) {
        reader.problem("", "objects nested too deeply");
        return nullptr;
    }
    if (!node.is_object()) {
        reader.problem("", "expected an object description");
        return nullptr;
    }
    if (node.contains("include")) {
        reader.unknownFields(node, "", {"include"});
        std::string file;
        reader.read(node, "", "include", file);
        return ordered_json{{"include", file}};
    }
    if (node.contains("instance")) return instance(node, reader, parent);

    ordered_json out = ordered_json::object();
    std::string name = "GameObject";
    const bool named = reader.read(node, "", "name", name);
    const std::string path = joinPath(parent, name);
    reader.setObject(path);
    reader.unknownFields(node, "", {"name", "active", "tag", "rect", "transform", "components", "children"});
    if (named) out["name"] = name;
    bool active = true, rect = false;
    std::string tag;
    if (reader.read(node, "", "active", active) && !active) out["active"] = false;
    if (reader.read(node, "", "tag", tag) && !tag.empty()) out["tag"] = tag;
    // Read before the transform, because it decides which of the two default transforms the fields
    // are compared with.
    if (reader.read(node, "", "rect", rect) && rect) out["rect"] = true;
    if (const json* t = DataReader::member(node, "transform")) {
        ordered_json fields = transform(*t, rect, reader);
        if (!fields.empty()) out["transform"] = std::move(fields);
    }
    if (const json* cs = reader.list(node, "", "components"); cs && !cs->empty()) {
        ordered_json list = ordered_json::array();
        for (const json& c : *cs) list.push_back(component(c, reader));
        out["components"] = std::move(list);
    }
    if (const json* ch = reader.list(node, "", "children"); ch && !ch->empty()) {
        ordered_json list = ordered_json::array();
        for (const json& c : *ch) list.push_back(object(c, reader, path, depth + 1));
        // The children have moved the reader to their own paths, so it is set back to this object.
        reader.setObject(path);
        out["children"] = std::move(list);
    }
    return out;
}

ordered_json SceneFormatter::transform(const json& node, bool rect, DataReader& reader) {
    // This transform is shared by all objects of its kind and must keep its default values; the
    // visit only compares with it.
    Transform& fresh = (rect ? rect_ : plain_)->transform();
    CanonicalFields fields(node, std::string(fresh.typeName()), reader, false);
    fresh.visitFields(fields);
    fields.reportUnknownFields();
    return fields.result();
}

ordered_json SceneFormatter::component(const json& node, DataReader& reader) {
    const std::string type = node.is_object() ? node.value("type", std::string()) : std::string();
    // A new component for each call, because its untouched values are the defaults and visitList
    // resizes the lists of the component it walks.
    std::unique_ptr<Component> fresh = registry_.make(type);
    if (!fresh) {
        reader.problem("", "unknown component type \"" + type + "\"");
        return nullptr;
    }
    CanonicalFields fields(node, std::string(fresh->typeName()), reader, false);
    fresh->visitFields(fields);
    fields.reportUnknownFields();
    ordered_json out = {{"type", type}};
    // Kept in a variable because items() refers to the JSON it is called on, and a temporary would
    // be gone while the loop still runs.
    const ordered_json values = fields.result();
    for (const auto& [key, value] : values.items()) out[key] = value;
    return out;
}

// Reads a content file once and afterwards answers from files_. A failed read returns null without
// a report and is not stored, so it is tried again next time. findInTemplate holds on to these
// pointers while it loads more files, so entries must not move when files_ grows.
const json* SceneFormatter::cachedFile(const std::string& file) {
    if (const auto it = files_.find(file); it != files_.end()) return &it->second;
    std::vector<FileProblem> ignored;
    DataReader reader(file, ignored);
    std::optional<json> doc = reader.readContentJson(assets_.contentRoot(), file);
    if (!doc) return nullptr;
    return &files_.emplace(file, std::move(*doc)).first->second;
}

const json* SceneFormatter::templateFile(const std::string& file, DataReader& from) {
    const json* doc = cachedFile(file);
    if (!doc) {
        DataReader reader(file, problems_);  // the file's own problem, read again to report it
        reader.readContentJson(assets_.contentRoot(), file);
        if (!problems_.empty())
            problems_.back().message += " (the template of " + from.file() + ": " + from.object() + ")";
        return nullptr;
    }
    if (!TemplateInstance::holdsOneObject(*doc)) {
        from.problem("instance", file + ": " + TemplateInstance::kNotOneObject);
        return nullptr;
    }
    return doc;
}

// Finds the object at path, where an empty path is the root, by walking the template depth first
// and following includes and nested instances into their files. Among objects with the same path
// the first in build order is taken. Files that cannot be read are passed over, with no problem
// reported.
std::optional<SceneFormatter::Found> SceneFormatter::findInTemplate(const json& root, const std::string& path) {
    // The file an include or nested instance stands for, or the node itself.
    auto resolve = [&](const json& node) -> const json* {
        if (!node.is_object()) return nullptr;
        const char* key = node.contains("include") ? "include" : node.contains("instance") ? "instance" : nullptr;
        if (!key) return &node;
        const json* sub = node[key].is_string() ? cachedFile(node[key].get<std::string>()) : nullptr;
        return sub && sub->is_object() ? sub : nullptr;
    };
    // Objects in the order the loader builds them: parents first, children in order.
    int index = 0;
    std::optional<Found> found;
    auto walk = [&](auto& self, const json& node, const std::string& at, bool exact, int depth) -> void {
        const json* here = resolve(node);
        if (found || depth > 64 || !here) return;
        // Compares addresses: resolve returns the node itself unless it stands for another file.
        // Once false, this stays false for everything below.
        exact = exact && here == &node;
        if (at == path) {
            found = Found{here, here->value("rect", false), exact, index};
            return;
        }
        // Counts the objects passed so far. For a root with children A and C, where A holds B, the
        // numbers are root 0, A 1, B 2 and C 3.
        ++index;
        if (const json* ch = DataReader::member(*here, "children"); ch && ch->is_array())
            for (const json& c : *ch) {
                const json* child = resolve(c);
                if (!child) continue;
                // A name given beside the include or instance goes before the name in the file it
                // stands for.
                const std::string name = c.contains("name") ? c.value("name", std::string())
                                                            : child->value("name", std::string("GameObject"));
                self(self, c, joinPath(at, name), exact, depth + 1);
            }
    };
    walk(walk, root, "", true, 0);
    return found;
}

// Formats a template instance: the file, then the name, activity and tag where they differ from
// the template's root, then the overrides that change something. Without a readable template there
// is nothing to compare with, so null is returned, and the problem makes format fail.
ordered_json SceneFormatter::instance(const json& node, DataReader& reader, const std::string& parent) {
    const json* given = DataReader::member(node, "name");
    std::string name = given && given->is_string() ? given->get<std::string>() : std::string();
    // A first path for messages, taken from the name without checking it; the final one is set
    // below, once the template's name is known.
    reader.setObject(joinPath(parent, name));
    reader.unknownFields(node, "", TemplateInstance::isKey);
    std::string file;
    if (!reader.read(node, "", "instance", file)) return nullptr;
    const json* tmpl = templateFile(file, reader);
    if (!tmpl) return nullptr;
    ordered_json out = {{"instance", file}};
    // The root's name, activity and tag, where they differ from the template's.
    const std::string templateName = tmpl->value("name", std::string("GameObject"));
    std::string tag;
    bool active = true;
    if (!reader.read(node, "", "name", name))
        name = templateName;
    else if (name != templateName)
        out["name"] = name;
    const std::string path = joinPath(parent, name);
    reader.setObject(path);
    // Compared with the template and not with the general default: active true is written when the
    // template's root is inactive and left out when it is active.
    if (reader.read(node, "", "active", active) && active != tmpl->value("active", true)) out["active"] = active;
    if (reader.read(node, "", "tag", tag) && tag != tmpl->value("tag", std::string())) out["tag"] = tag;
    const json* overrides = DataReader::member(node, "overrides");
    if (!overrides) return out;
    if (!overrides->is_object()) {
        reader.problem("overrides", "expected an object of \"path/Component.field\": value");
        return out;
    }
    ordered_json canonical = canonicalOverrides(groupOverrides(*overrides, *tmpl, file, path, reader), file, reader);
    // canonicalOverrides leaves the reader at the last group's object.
    reader.setObject(path);
    if (!canonical.empty()) out["overrides"] = std::move(canonical);
    return out;
}

// Overrides by their target, in the order the template holds them: objects in build
// order, then the transform before the components in their order.
std::map<std::pair<int, int>, SceneFormatter::OverrideGroup> SceneFormatter::groupOverrides(
    const json& overrides, const json& tmpl, const std::string& file, const std::string& path, DataReader& reader) {
    // The key is the object's build index and the component's index, and the map sorts by both.
    // The transform has index -1 and so comes before component 0 of the same object.
    std::map<std::pair<int, int>, OverrideGroup> groups;
    for (const auto& [key, value] : overrides.items()) {
        const std::string at = TemplateInstance::fieldPath(key);
        const std::optional<TemplateInstance::Target> target = TemplateInstance::parseKey(key);
        if (!target) {
            reader.problem(at, TemplateInstance::kBadKey);
            continue;
        }
        const std::optional<Found> found = findInTemplate(tmpl, target->path);
        if (!found) {
            reader.problem(at, "no object \"" + target->path + "\" in " + file);
            continue;
        }
        int index = -1;
        const json* templateFields = nullptr;
        if (target->type == "transform") {
            templateFields = DataReader::member(*found->node, "transform");
        } else if (const json* cs = DataReader::member(*found->node, "components"); cs && cs->is_array()) {
            // Stops at the first component of the type, so with two of the same type the override
            // goes to the first.
            for (std::size_t i = 0; i < cs->size() && index < 0; ++i)
                if ((*cs)[i].is_object() && (*cs)[i].value("type", std::string()) == target->type) {
                    index = static_cast<int>(i);
                    templateFields = &(*cs)[i];
                }
        }
        // A transform may be absent from the template's JSON, as it then has its defaults, but a
        // component must be listed there.
        if (target->type != "transform" && index < 0) {
            reader.problem(at, "no " + target->type + " on \"" + joinPath(path, target->path) + "\"");
            continue;
        }
        // Overrides of the same target meet in one group: Box/Text.size and Box/Text.color become
        // two fields of one Text, however far apart they stand in the file.
        OverrideGroup& g = groups[{found->index, index}];
        g.path = target->path;
        g.objectPath = joinPath(path, target->path);
        g.type = target->type;
        g.templateFields = templateFields;
        g.rect = found->rect;
        g.exact = found->exact;
        g.fields[target->field] = value;
    }
    return groups;
}

// Each group's values in canonical form, without those that leave the template as it is.
ordered_json SceneFormatter::canonicalOverrides(const std::map<std::pair<int, int>, OverrideGroup>& groups,
                                                const std::string& file, DataReader& reader) {
    // Static, because CanonicalFields keeps a pointer to its JSON and this object must still exist
    // during the visit.
    static const json none = json::object();
    ordered_json canonical = ordered_json::object();
    for (const auto& [order, g] : groups) {
        // Two components are made because a visit resizes the lists of the one it walks; the
        // second visit needs one with its defaults intact.
        std::unique_ptr<Component> made, madeForTemplate;
        Component* fresh = nullptr;
        Component* freshForTemplate = nullptr;
        if (g.type == "transform") {
            fresh = freshForTemplate = &(g.rect ? rect_ : plain_)->transform();
        } else {
            made = registry_.make(g.type);
            madeForTemplate = registry_.make(g.type);
            fresh = made.get();
            freshForTemplate = madeForTemplate.get();
        }
        reader.setObject(g.objectPath);
        if (!fresh) {
            reader.problem("", "unknown component type \"" + g.type + "\"");
            continue;
        }
        // Defaults are kept here, because an override that equals the component's default can
        // still change the template. With a default of 10 and 20 in the template, an override of
        // 10 has to stay.
        CanonicalFields values(g.fields, std::string(fresh->typeName()), reader, true);
        fresh->visitFields(values);
        values.reportUnknownFields();
        // What the template itself gives each field (its defaults left out).
        std::vector<FileProblem> ignored;
        DataReader quiet(file, ignored);
        // Problems in the template's own values go to the ignored list, since they do not belong
        // to the document being formatted.
        CanonicalFields inTemplate(g.templateFields ? *g.templateFields : none, "", quiet, false);
        freshForTemplate->visitFields(inTemplate);
        const ordered_json templateValues = inTemplate.result();
        const ordered_json overridden = values.result();
        for (const auto& [field, value] : overridden.items()) {
            // Values that come through an include or a nested instance are not known exactly, so
            // their overrides are all kept.
            if (g.exact) {
                const auto t = templateValues.find(field);
                // Drops an override that changes nothing. If the template gives 20, an override of
                // 20 goes and 10 stays; if the template is silent and the default is 10, an
                // override of 10 goes and 20 stays.
                if (t != templateValues.end() ? *t == value : values.isDefault(field)) continue;
            }
            // A target on the template's root has no path, so its key starts with the component
            // type and has no slash before it.
            canonical[(g.path.empty() ? "" : g.path + "/") + g.type + "." + field] = value;
        }
    }
    return canonical;
}

}  // namespace platform
