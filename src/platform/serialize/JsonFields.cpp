#include "platform/serialize/JsonFields.h"

#include <algorithm>
#include <cstdio>

#include "platform/assets/AssetStore.h"

namespace platform {
using nlohmann::json;

bool parseHexColor(std::string_view t, Color& out) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
        unsigned byte = 0;
        for (int k = 1; k <= 2; ++k) {
            const char c = t[i + k];
            byte <<= 4;
            if (c >= '0' && c <= '9')
                byte |= c - '0';
            else if (c >= 'a' && c <= 'f')
                byte |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                byte |= c - 'A' + 10;
            else
                return false;
        }
        v[i / 2] = byte;
    }
    out = Color::rgb8(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]),
                      static_cast<std::uint8_t>(v[3]));
    return true;
}

// ---- reader

JsonFieldReader::JsonFieldReader(const json& fields, std::string where, AssetStore* assets,
                                 std::vector<std::string>& errors, std::vector<PendingRef>& refs)
    : where_(std::move(where)), assets_(assets), errors_(errors), refs_(refs) {
    stack_.push_back({&fields, "", {}, false, 0});
}

std::string JsonFieldReader::at(std::string_view name) const {
    const Frame& f = stack_.back();
    if (f.isArray) return f.path + "[" + std::string(name) + "]";
    return f.path.empty() ? std::string(name) : f.path + "." + std::string(name);
}

void JsonFieldReader::error(std::string_view name, const std::string& what) {
    errors_.push_back(where_ + "." + at(name) + ": " + what);
}

const json* JsonFieldReader::field(std::string_view name) {
    Frame& f = stack_.back();
    if (f.isArray) return f.node;  // list elements: the node is the element itself
    if (!f.node->is_object()) return nullptr;
    f.seen.emplace_back(name);
    const auto it = f.node->find(std::string(name));
    return it == f.node->end() ? nullptr : &*it;
}

void JsonFieldReader::reportUnknownFields() {
    const Frame& f = stack_.front();
    if (!f.node->is_object()) return;
    for (const auto& [key, value] : f.node->items()) {
        if (key == "type") continue;
        if (std::find(f.seen.begin(), f.seen.end(), key) == f.seen.end())
            errors_.push_back(where_ + "." + key + ": unknown field");
    }
}

void JsonFieldReader::visitBool(std::string_view name, bool& v) {
    if (const json* j = field(name)) {
        if (j->is_boolean())
            v = j->get<bool>();
        else
            error(name, "expected true or false");
    }
}

void JsonFieldReader::visitInt(std::string_view name, int& v) {
    if (const json* j = field(name)) {
        if (j->is_number_integer())
            v = j->get<int>();
        else
            error(name, "expected a whole number");
    }
}

void JsonFieldReader::visitFloat(std::string_view name, float& v) {
    if (const json* j = field(name)) {
        if (j->is_number())
            v = j->get<float>();
        else
            error(name, "expected a number");
    }
}

void JsonFieldReader::visitString(std::string_view name, std::string& v) {
    if (const json* j = field(name)) {
        if (j->is_string())
            v = j->get<std::string>();
        else
            error(name, "expected a string");
    }
}

void JsonFieldReader::visitVec2(std::string_view name, Vec2& v) {
    if (const json* j = field(name)) {
        if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number())
            v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
        else
            error(name, "expected [x, y]");
    }
}

void JsonFieldReader::visitVec3(std::string_view name, Vec3& v) {
    if (const json* j = field(name)) {
        const bool ok = j->is_array() && (j->size() == 2 || j->size() == 3) &&
                        std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_number(); });
        if (ok)
            v = {(*j)[0].get<float>(), (*j)[1].get<float>(), j->size() == 3 ? (*j)[2].get<float>() : 0.0f};
        else
            error(name, "expected [x, y] or [x, y, z]");
    }
}

void JsonFieldReader::visitColor(std::string_view name, Color& v) {
    if (const json* j = field(name)) {
        if (j->is_string()) {
            if (!parseHexColor(j->get<std::string>(), v))
                error(name, "expected a colour like \"#FF8800\" or \"#FF880080\"");
        } else if (j->is_array() && (j->size() == 3 || j->size() == 4) &&
                   std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_number(); })) {
            v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                 j->size() == 4 ? (*j)[3].get<float>() : 1.0f};
        } else {
            error(name, "expected a colour like \"#FF8800\" or [r, g, b, a]");
        }
    }
}

void JsonFieldReader::visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) {
    const json* j = field(name);
    if (!j) return;
    if (j->is_string()) {
        const std::string s = j->get<std::string>();
        for (const EnumEntry& e : entries)
            if (e.name == s) {
                v = e.value;
                return;
            }
    } else if (j->is_number_integer()) {
        const int n = j->get<int>();
        for (const EnumEntry& e : entries)
            if (e.value == n) {
                v = n;
                return;
            }
    }
    std::string names;
    for (const EnumEntry& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    error(name, "expected one of " + names);
}

void JsonFieldReader::visitRef(std::string_view name, RefSlot& slot) {
    const json* j = field(name);
    if (!j || j->is_null()) return;
    refs_.push_back({slot.clone(), *j, where_ + "." + at(name), slot.expected()});
}

void JsonFieldReader::visitAsset(std::string_view name, AssetSlot& slot) {
    const json* j = field(name);
    if (!j || j->is_null()) return;
    if (!j->is_string()) {
        error(name, "expected a file path");
        return;
    }
    const std::string path = j->get<std::string>();
    if (path.empty()) return;
    if (!assets_) {
        error(name, "no asset store to load " + path);
        return;
    }
    const void* asset = nullptr;
    switch (slot.kind()) {
        case AssetKind::Sprite:
            asset = assets_->sprite(path);
            break;
        case AssetKind::AudioClip:
            asset = assets_->clip(path);
            break;
        case AssetKind::TextAsset:
            asset = assets_->text(path);
            break;
    }
    if (!asset)
        error(name, assets_->lastError());
    else
        slot.set(asset);
}

void JsonFieldReader::visitStruct(std::string_view name, StructSlot& slot) {
    const json* j = field(name);
    if (!j) return;
    if (!j->is_object()) {
        error(name, "expected an object");
        return;
    }
    stack_.push_back({j, at(name), {}, false, 0});
    slot.visit(*this);
    Frame f = std::move(stack_.back());
    stack_.pop_back();
    for (const auto& [key, value] : j->items())
        if (std::find(f.seen.begin(), f.seen.end(), key) == f.seen.end())
            errors_.push_back(where_ + "." + f.path + "." + key + ": unknown field");
}

void JsonFieldReader::visitList(std::string_view name, ListSlot& slot) {
    const json* j = field(name);
    if (!j) return;
    if (!j->is_array()) {
        error(name, "expected a list");
        return;
    }
    slot.resize(j->size());
    const std::string path = at(name);
    for (std::size_t i = 0; i < j->size(); ++i) {
        stack_.push_back({&(*j)[i], path, {}, true, i});
        slot.visitElement(i, *this, std::to_string(i));
        stack_.pop_back();
    }
}

// ---- writer

JsonFieldWriter::JsonFieldWriter(std::function<json(GameObject*)> encodeRef) : encodeRef_(std::move(encodeRef)) {
    stack_.push_back(json::object());
}

void JsonFieldWriter::put(std::string_view name, json value) {
    json& top = stack_.back();
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[std::string(name)] = std::move(value);
}

void JsonFieldWriter::visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) {
    for (const EnumEntry& e : entries)
        if (e.value == v) {
            put(name, std::string(e.name));
            return;
        }
    put(name, v);
}

void JsonFieldWriter::visitAsset(std::string_view name, AssetSlot& slot) {
    const std::string p = slot.path();
    put(name, p.empty() ? json(nullptr) : json(p));
}

void JsonFieldWriter::visitStruct(std::string_view name, StructSlot& slot) {
    stack_.push_back(json::object());
    slot.visit(*this);
    json done = std::move(stack_.back());
    stack_.pop_back();
    put(name, std::move(done));
}

void JsonFieldWriter::visitList(std::string_view name, ListSlot& slot) {
    stack_.push_back(json::array());
    for (std::size_t i = 0; i < slot.size(); ++i) slot.visitElement(i, *this, std::to_string(i));
    json done = std::move(stack_.back());
    stack_.pop_back();
    put(name, std::move(done));
}

}  // namespace platform
