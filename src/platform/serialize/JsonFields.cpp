/*
 * Carries declared fields between objects and JSON through one visitor interface, in both
 * directions. The reader and the writer each keep a stack of open levels; a nested visit pushes an
 * entry, lets the slot visit its own contents through the same visitor, and pops the entry again.
 * On the reading side each visit fetches its JSON through field, which notes the name as seen and
 * reports a required one that is missing; members not seen are reported afterwards as unknown.
 * References are only queued, while assets are loaded on the spot.
 */
#include "platform/serialize/JsonFields.h"

#include <algorithm>

#include "platform/assets/AssetStore.h"

namespace platform {
using nlohmann::json;

// ---- reader

JsonFieldReader::JsonFieldReader(const json& fields, std::string path, DataReader& reader, FieldReadRules rules,
                                 std::vector<PendingRef>* refs)
    : reader_(reader), rules_(std::move(rules)), refs_(refs) {
    // The stack points into the caller's JSON and does not copy it, so fields must outlive the
    // reader.
    stack_.push_back({&fields, std::move(path), {}, false, false});
}

std::string JsonFieldReader::at(std::string_view name) const {
    const Frame& f = stack_.back();
    // In a list the name is the element's index as text, so path entries and name 0 give
    // entries[0].
    if (f.isArray) return f.path + "[" + std::string(name) + "]";
    return DataReader::fieldPath(f.path, name);
}

bool JsonFieldReader::required() const {
    const Frame& f = stack_.back();
    // An element has no declaration of its own, so it takes over whether its list was optional.
    return rules_.strict && !(f.isArray ? f.optional : fieldIsOptional());
}

const json* JsonFieldReader::field(std::string_view name) {
    Frame& f = stack_.back();
    const json* j = nullptr;
    if (f.isArray) {
        j = f.node->is_null() ? nullptr : f.node;  // list elements: the node is the element itself
    } else {
        if (!f.node->is_object()) return nullptr;
        // Noted whether or not the member has a value, so a null one is not reported as unknown
        // later.
        f.seen.emplace_back(name);
        j = DataReader::member(*f.node, name);
    }
    if (!j && required()) reader_.problem(at(name), "missing");
    return j;
}

void JsonFieldReader::problem(std::string_view name, std::string message) {
    reader_.problem(at(name), std::move(message));
}

void JsonFieldReader::reportUnknownFields(std::initializer_list<std::string_view> alsoKnown) {
    // The bottom frame is the whole record; nested structs are checked in visitStruct, before
    // their frames go away.
    const Frame& f = stack_.front();
    reader_.unknownFields(*f.node, f.path, [&](std::string_view key) {
        return std::find(f.seen.begin(), f.seen.end(), key) != f.seen.end() ||
               std::find(alsoKnown.begin(), alsoKnown.end(), key) != alsoKnown.end();
    });
}

void JsonFieldReader::visitString(std::string_view name, std::string& v) {
    // A required string that is present but has no characters is reported as empty; an optional
    // one may be empty.
    const bool mustHave = required();
    if (const json* j = field(name); j && reader_.read(*j, at(name), v) && mustHave && v.empty())
        reader_.problem(at(name), "empty");
}

void JsonFieldReader::visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) {
    if (const json* j = field(name)) reader_.readEnum(*j, at(name), v, entries);
}

void JsonFieldReader::visitRef(std::string_view name, RefSlot& slot) {
    const json* j = field(name);
    if (!j) return;
    if (!refs_) {
        reader_.problem(at(name), "references to objects are not read here");
        return;
    }
    // The entry holds a clone of the slot and a copy of the value, since it is resolved after this
    // visit has ended.
    refs_->push_back({slot.clone(), *j, {reader_.file(), 0, reader_.object(), at(name), {}}, slot.expected()});
}

namespace {
constexpr const char* kExpectedPath = "expected a file path under content/ or null";
}

void JsonFieldReader::visitAsset(std::string_view name, AssetSlot& slot) {
    const bool mustHave = required();
    const json* j = field(name);
    if (!j) return;
    if (!j->is_string()) {
        reader_.problem(at(name), kExpectedPath);
        return;
    }
    const std::string& path = j->get_ref<const std::string&>();
    if (path.empty()) {
        // An empty path on an optional field means no asset: the slot is left as it was and
        // nothing is reported.
        if (mustHave) reader_.problem(at(name), "missing");
        return;
    }
    if (!rules_.assets) {
        reader_.problem(at(name), "no asset store to load " + path);
        return;
    }
    const void* asset = nullptr;
    // The pointer loses its type here, so the store call must match the slot's kind before set
    // receives the result.
    switch (slot.kind()) {
        case AssetKind::Sprite:
            asset = rules_.assets->sprite(path);
            break;
        case AssetKind::AudioClip:
            asset = rules_.assets->clip(path);
            break;
        case AssetKind::TextAsset:
            asset = rules_.assets->text(path);
            break;
    }
    if (!asset)
        reader_.problem(at(name), rules_.assets->lastError());
    else
        slot.set(asset);
}

void JsonFieldReader::visitStruct(std::string_view name, StructSlot& slot) {
    const json* j = field(name);
    if (!j) return;
    if (!j->is_object()) {
        reader_.problem(at(name), "expected an object");
        return;
    }
    stack_.push_back({j, at(name), {}, false, false});
    slot.visit(*this);
    // Moved out before the pop, because its list of seen names is still needed for the check
    // below.
    const Frame f = std::move(stack_.back());
    stack_.pop_back();
    reader_.unknownFields(
        *j, f.path, [&](std::string_view key) { return std::find(f.seen.begin(), f.seen.end(), key) != f.seen.end(); });
}

void JsonFieldReader::visitList(std::string_view name, ListSlot& slot) {
    const bool optional = fieldIsOptional();
    const json* j = field(name);
    if (!j) return;
    if (!j->is_array()) {
        reader_.problem(at(name), "expected a list");
        return;
    }
    slot.resize(j->size());
    // Worked out before an element's frame is pushed, because at goes by the top frame.
    const std::string path = at(name);
    for (std::size_t i = 0; i < j->size(); ++i) {
        stack_.push_back({&(*j)[i], path, {}, true, optional});
        slot.visitElement(i, *this, std::to_string(i));
        stack_.pop_back();
    }
}

void JsonFieldReader::visitLink(std::string_view name, LinkSlot& slot) {
    const json* j = field(name);
    if (!j) return;
    if (!j->is_string() || j->get_ref<const std::string&>().empty()) {
        reader_.problem(at(name), kExpectedPath);
        return;
    }
    if (!rules_.follow) {
        reader_.problem(at(name), "links to other files are not read here");
        return;
    }
    rules_.follow(slot, j->get<std::string>(), at(name));
}

// ---- writer

template <class Json>
BasicJsonFieldWriter<Json>::BasicJsonFieldWriter(std::function<Json(GameObject*)> encodeRef,
                                                 std::function<Json(const LinkSlot&)> encodeLink)
    : encodeRef_(std::move(encodeRef)), encodeLink_(std::move(encodeLink)) {
    stack_.push_back(Json::object());
}

template <class Json>
void BasicJsonFieldWriter<Json>::put(std::string_view name, Json value) {
    Json& top = stack_.back();
    // List elements go in by order; their name, the index, is dropped.
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[std::string(name)] = std::move(value);
}

template <class Json>
void BasicJsonFieldWriter<Json>::visitEnum(std::string_view name, int& v, std::span<const EnumEntry> entries) {
    for (const EnumEntry& e : entries)
        if (e.value == v) {
            put(name, std::string(e.name));
            return;
        }
    // A value that no entry names is written as its number.
    put(name, v);
}

template <class Json>
void BasicJsonFieldWriter<Json>::visitAsset(std::string_view name, AssetSlot& slot) {
    const std::string p = slot.path();
    put(name, p.empty() ? Json(nullptr) : Json(p));
}

template <class Json>
void BasicJsonFieldWriter<Json>::visitStruct(std::string_view name, StructSlot& slot) {
    stack_.push_back(Json::object());
    slot.visit(*this);
    Json done = std::move(stack_.back());
    // Popped before put, because put writes into whatever is on top, and that must be the parent.
    stack_.pop_back();
    put(name, std::move(done));
}

template <class Json>
void BasicJsonFieldWriter<Json>::visitList(std::string_view name, ListSlot& slot) {
    stack_.push_back(Json::array());
    for (std::size_t i = 0; i < slot.size(); ++i) slot.visitElement(i, *this, std::to_string(i));
    Json done = std::move(stack_.back());
    stack_.pop_back();
    put(name, std::move(done));
}

// The member templates are defined in this source file, so other JSON types would not link.
template class BasicJsonFieldWriter<nlohmann::json>;
template class BasicJsonFieldWriter<nlohmann::ordered_json>;

}  // namespace platform
