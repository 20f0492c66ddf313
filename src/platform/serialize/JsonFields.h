#pragma once
// Reading and writing declared fields (FieldVisitor.h) as JSON, the format of scene,
// template and record files:
//   numbers and booleans as such; Vec2/Vec3 as [x, y(, z)]; Color as "#RRGGBB(AA)" or
//   [r, g, b, a] (0..1); enums by member name; assets by path under content/;
//   references by object path (see SceneLoader.h); links by the linked file's path;
//   lists as arrays; structs as objects. Null is the same as an absent field.
// The reader reports every problem through a DataReader, at the field's path, instead of
// stopping, and collects references for the caller to resolve once all objects exist.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/serialize/DataReader.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

class AssetStore;

struct PendingRef {
    std::shared_ptr<RefSlot> slot;
    nlohmann::json value;
    FileProblem at;               // where the reference is written; the message is left empty
    std::string expected;         // type name
    GameObject* base = nullptr;   // root that "./" paths start from
    const void* owner = nullptr;  // the component whose field holds it (set by the scene loader)
};

struct FieldReadRules {
    AssetStore* assets = nullptr;  // resolves asset paths; without it a path is a problem
    bool strict = false;           // fields not declared optional must be given (FieldCheck::strict)
    // Follows a link: the path written in the field, the field's path for messages.
    std::function<void(LinkSlot& slot, const std::string& file, const std::string& field)> follow = {};
};

class JsonFieldReader final : public FieldVisitor, public FieldCheck {
public:
    // Reads `fields`; problems go to `reader` at field paths below `path` (a component's
    // type, or "" for a whole record). References are appended to `refs` for the caller
    // to resolve once all objects exist (without `refs` they are problems).
    JsonFieldReader(const nlohmann::json& fields, std::string path, DataReader& reader, FieldReadRules rules,
                    std::vector<PendingRef>* refs = nullptr);

    // Members of `fields` that no declaration read are problems (typos); `alsoKnown` are
    // members the caller reads itself.
    void reportUnknownFields(std::initializer_list<std::string_view> alsoKnown = {});

    void visitBool(std::string_view name, bool& v) override { readValue(name, v); }
    void visitInt(std::string_view name, int& v) override { readValue(name, v); }
    void visitFloat(std::string_view name, float& v) override { readValue(name, v); }
    void visitString(std::string_view name, std::string& v) override;
    void visitVec2(std::string_view name, Vec2& v) override { readValue(name, v); }
    void visitVec3(std::string_view name, Vec3& v) override { readValue(name, v); }
    void visitColor(std::string_view name, Color& v) override { readValue(name, v); }
    void visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) override;
    void visitRef(std::string_view name, RefSlot& slot) override;
    void visitAsset(std::string_view name, AssetSlot& slot) override;
    void visitStruct(std::string_view name, StructSlot& slot) override;
    void visitList(std::string_view name, ListSlot& slot) override;
    void visitLink(std::string_view name, LinkSlot& slot) override;
    FieldCheck* checks() override { return this; }

    void problem(std::string_view name, std::string message) override;
    bool strict() const override { return rules_.strict; }
    std::size_t problemCount() const override { return reader_.problemCount(); }

private:
    template <class T>
    void readValue(std::string_view name, T& v) {
        if (const nlohmann::json* j = field(name)) reader_.read(*j, at(name), v);
    }
    // The JSON of a field; nullptr (and "missing" when it must be given) when absent or null.
    const nlohmann::json* field(std::string_view name);
    bool required() const;
    std::string at(std::string_view name) const;

    struct Frame {
        const nlohmann::json* node;
        std::string path;
        std::vector<std::string> seen;
        bool isArray = false;
        bool optional = false;  // of the list, for its elements
    };
    std::vector<Frame> stack_;
    DataReader& reader_;
    FieldReadRules rules_;
    std::vector<PendingRef>* refs_;
};

// Writes declared fields as JSON (nlohmann::json, or nlohmann::ordered_json to keep the
// order of the declaration).
template <class Json>
class BasicJsonFieldWriter final : public FieldVisitor {
public:
    // `encodeRef` turns a referenced object into its JSON form (null for none); `encodeLink`
    // a linked record (links are written as null without it).
    explicit BasicJsonFieldWriter(std::function<Json(GameObject*)> encodeRef,
                                  std::function<Json(const LinkSlot&)> encodeLink = {});
    Json result() const { return stack_.front(); }

    void visitBool(std::string_view name, bool& v) override { put(name, v); }
    void visitInt(std::string_view name, int& v) override { put(name, v); }
    void visitFloat(std::string_view name, float& v) override { put(name, v); }
    void visitString(std::string_view name, std::string& v) override { put(name, v); }
    void visitVec2(std::string_view name, Vec2& v) override { put(name, Json::array({v.x, v.y})); }
    void visitVec3(std::string_view name, Vec3& v) override { put(name, Json::array({v.x, v.y, v.z})); }
    void visitColor(std::string_view name, Color& v) override { put(name, Json::array({v.r, v.g, v.b, v.a})); }
    void visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) override;
    void visitRef(std::string_view name, RefSlot& slot) override { put(name, encodeRef_(slot.target())); }
    void visitAsset(std::string_view name, AssetSlot& slot) override;
    void visitStruct(std::string_view name, StructSlot& slot) override;
    void visitList(std::string_view name, ListSlot& slot) override;
    void visitLink(std::string_view name, LinkSlot& slot) override {
        put(name, encodeLink_ ? encodeLink_(slot) : Json(nullptr));
    }

private:
    void put(std::string_view name, Json value);
    std::vector<Json> stack_;
    std::function<Json(GameObject*)> encodeRef_;
    std::function<Json(const LinkSlot&)> encodeLink_;
};

using JsonFieldWriter = BasicJsonFieldWriter<nlohmann::json>;
using OrderedJsonFieldWriter = BasicJsonFieldWriter<nlohmann::ordered_json>;

}  // namespace platform
