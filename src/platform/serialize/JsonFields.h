#pragma once
// Reading and writing declared fields (FieldVisitor.h) as JSON, the format of scene and
// template files:
//   numbers and booleans as such; Vec2/Vec3 as [x, y(, z)]; Color as "#RRGGBB(AA)" or
//   [r, g, b, a] (0..1); enums by member name; assets by path under content/;
//   references by object path (see SceneLoader.h); lists as arrays; structs as objects.
// The reader records every problem with the field's location instead of stopping, and
// collects references for the caller to resolve once all objects exist.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/serialize/FieldVisitor.h"

namespace platform {

class AssetStore;

struct PendingRef {
    std::shared_ptr<RefSlot> slot;
    nlohmann::json value;
    std::string where;           // "Object/path: Component.field"
    std::string expected;        // type name
    GameObject* base = nullptr;  // root that "./" paths start from
};

class JsonFieldReader final : public FieldVisitor {
public:
    // `where` prefixes messages (file and object path); `assets` resolves asset paths.
    JsonFieldReader(const nlohmann::json& fields, std::string where, AssetStore* assets,
                    std::vector<std::string>& errors, std::vector<PendingRef>& refs);

    // Fields present in the JSON but never declared are errors (typos).
    void reportUnknownFields();

    void visitBool(std::string_view name, bool& v) override;
    void visitInt(std::string_view name, int& v) override;
    void visitFloat(std::string_view name, float& v) override;
    void visitString(std::string_view name, std::string& v) override;
    void visitVec2(std::string_view name, Vec2& v) override;
    void visitVec3(std::string_view name, Vec3& v) override;
    void visitColor(std::string_view name, Color& v) override;
    void visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) override;
    void visitRef(std::string_view name, RefSlot& slot) override;
    void visitAsset(std::string_view name, AssetSlot& slot) override;
    void visitStruct(std::string_view name, StructSlot& slot) override;
    void visitList(std::string_view name, ListSlot& slot) override;

private:
    const nlohmann::json* field(std::string_view name);
    std::string at(std::string_view name) const;
    void error(std::string_view name, const std::string& what);

    struct Frame {
        const nlohmann::json* node;
        std::string path;
        std::vector<std::string> seen;
        bool isArray;
        std::size_t index;
    };
    std::vector<Frame> stack_;
    std::string where_;
    AssetStore* assets_;
    std::vector<std::string>& errors_;
    std::vector<PendingRef>& refs_;
};

class JsonFieldWriter final : public FieldVisitor {
public:
    // `encodeRef` turns a referenced object into its JSON form (null for none).
    explicit JsonFieldWriter(std::function<nlohmann::json(GameObject*)> encodeRef);
    nlohmann::json result() const { return stack_.front(); }

    void visitBool(std::string_view name, bool& v) override { put(name, v); }
    void visitInt(std::string_view name, int& v) override { put(name, v); }
    void visitFloat(std::string_view name, float& v) override { put(name, v); }
    void visitString(std::string_view name, std::string& v) override { put(name, v); }
    void visitVec2(std::string_view name, Vec2& v) override { put(name, nlohmann::json::array({v.x, v.y})); }
    void visitVec3(std::string_view name, Vec3& v) override { put(name, nlohmann::json::array({v.x, v.y, v.z})); }
    void visitColor(std::string_view name, Color& v) override {
        put(name, nlohmann::json::array({v.r, v.g, v.b, v.a}));
    }
    void visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) override;
    void visitRef(std::string_view name, RefSlot& slot) override { put(name, encodeRef_(slot.target())); }
    void visitAsset(std::string_view name, AssetSlot& slot) override;
    void visitStruct(std::string_view name, StructSlot& slot) override;
    void visitList(std::string_view name, ListSlot& slot) override;

private:
    void put(std::string_view name, nlohmann::json value);
    std::vector<nlohmann::json> stack_;
    std::function<nlohmann::json(GameObject*)> encodeRef_;
};

// Parses "#RRGGBB" / "#RRGGBBAA"; false if malformed.
bool parseHexColor(std::string_view text, Color& out);

}  // namespace platform
