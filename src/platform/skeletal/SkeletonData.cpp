#include "platform/skeletal/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetStore.h"
#include "platform/assets/Sprite.h"
#include "platform/serialize/JsonFields.h"

namespace platform {
namespace {

using nlohmann::json;

// Collects problems with their place in the file.
class Problems {
public:
    Problems(const std::string& label, std::vector<std::string>& out) : label_(label), out_(out) {}
    void add(const std::string& where, const std::string& what) {
        out_.push_back(label_ + ": " + (where.empty() ? "" : where + ": ") + what);
        ++count_;
    }
    int count() const { return count_; }

private:
    const std::string& label_;
    std::vector<std::string>& out_;
    int count_ = 0;
};

// Checks that every member of `node` is one of `known` (typos are errors).
void onlyKnown(const json& node, std::initializer_list<std::string_view> known, const std::string& where, Problems& p) {
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            p.add(where, "unknown member \"" + it.key() + "\"");
}

bool readNumber(const json& node, const char* key, float& out, const std::string& where, Problems& p) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        p.add(where, std::string("\"") + key + "\" must be a number");
        return false;
    }
    out = it->get<float>();
    return true;
}

bool readPair(const json& node, const char* key, Vec2& out, const std::string& where, Problems& p) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
        p.add(where, std::string("\"") + key + "\" must be a pair of numbers [x, y]");
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

std::string readName(const json& node, const std::string& where, Problems& p) {
    auto it = node.find("name");
    if (it == node.end() || !it->is_string() || it->get<std::string>().empty()) {
        p.add(where, "needs a \"name\" (text)");
        return {};
    }
    return it->get<std::string>();
}

bool parseCurve(const json& node, KeyCurve& out) {
    if (!node.is_string()) return false;
    const std::string name = node.get<std::string>();
    if (name == "linear" || name == "Linear") {
        out = {};
        return true;
    }
    if (name == "step" || name == "Step") {
        out.kind = KeyCurve::Kind::Step;
        return true;
    }
    Ease e{};
    if (!parseEase(name, e)) return false;
    out.kind = KeyCurve::Kind::Eased;
    out.ease = e;
    return true;
}

bool propertyByName(std::string_view name, std::vector<BoneProperty>& out) {
    if (name == "x")
        out = {BoneProperty::X};
    else if (name == "y")
        out = {BoneProperty::Y};
    else if (name == "angle")
        out = {BoneProperty::Angle};
    else if (name == "scaleX")
        out = {BoneProperty::ScaleX};
    else if (name == "scaleY")
        out = {BoneProperty::ScaleY};
    else if (name == "scale")
        out = {BoneProperty::ScaleX, BoneProperty::ScaleY};
    else
        return false;
    return true;
}

std::string at(const char* list, std::size_t i, const std::string& name) {
    std::string s = std::string(list) + "[" + std::to_string(i) + "]";
    if (!name.empty()) s += " (" + name + ")";
    return s;
}

}  // namespace

float KeyCurve::apply(float t) const {
    switch (kind) {
        case Kind::Step:
            return 0;
        case Kind::Eased:
            return evaluateEase(ease, t);
        case Kind::Linear:
            break;
    }
    return t;
}

float Timeline::sample(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * a.curve.apply(u);
}

int SkeletonData::findBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationData& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view text, const std::string& label,
                                                        AssetStore* assets, std::vector<std::string>& errors) {
    Problems p(label, errors);
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        p.add("", "not valid JSON");
        return nullptr;
    }
    if (!doc.is_object()) {
        p.add("", "the top level must be an object");
        return nullptr;
    }
    onlyKnown(doc, {"name", "pixelsPerUnit", "imageFolder", "bones", "slots", "animations", "comment"}, "", p);
    auto data = std::make_shared<SkeletonData>();
    if (auto it = doc.find("name"); it != doc.end() && it->is_string()) data->name_ = it->get<std::string>();
    if (readNumber(doc, "pixelsPerUnit", data->pixelsPerUnit_, "", p) && data->pixelsPerUnit_ <= 0) {
        p.add("", "\"pixelsPerUnit\" must be above 0");
        data->pixelsPerUnit_ = 100;
    }
    std::string folder;
    if (auto it = doc.find("imageFolder"); it != doc.end()) {
        if (it->is_string())
            folder = it->get<std::string>();
        else
            p.add("", "\"imageFolder\" must be text");
        if (!folder.empty() && folder.back() != '/') folder += '/';
    }

    // Bones: parents come first, so the list is already in the order poses are computed.
    const auto bones = doc.find("bones");
    if (bones == doc.end() || !bones->is_array() || bones->empty()) {
        p.add("", "needs \"bones\": a list with at least one bone");
        return nullptr;
    }
    for (std::size_t i = 0; i < bones->size(); ++i) {
        const json& b = (*bones)[i];
        std::string where = at("bones", i, "");
        if (!b.is_object()) {
            p.add(where, "must be an object");
            continue;
        }
        BoneData bone;
        bone.name = readName(b, where, p);
        where = at("bones", i, bone.name);
        onlyKnown(b, {"name", "parent", "position", "angle", "scale", "comment"}, where, p);
        if (!bone.name.empty() && data->findBone(bone.name) >= 0) p.add(where, "a second bone of that name");
        if (auto it = b.find("parent"); it != b.end() && !it->is_null()) {
            if (!it->is_string()) {
                p.add(where, "\"parent\" must be the name of a bone");
            } else {
                bone.parent = data->findBone(it->get<std::string>());
                if (bone.parent < 0)
                    p.add(where, "parent \"" + it->get<std::string>() + "\" is not a bone listed before it");
            }
        }
        readPair(b, "position", bone.position, where, p);
        readNumber(b, "angle", bone.angle, where, p);
        readPair(b, "scale", bone.scale, where, p);
        data->bones_.push_back(std::move(bone));
    }

    if (auto slots = doc.find("slots"); slots != doc.end()) {
        if (!slots->is_array()) p.add("", "\"slots\" must be a list");
        for (std::size_t i = 0; slots->is_array() && i < slots->size(); ++i) {
            const json& s = (*slots)[i];
            std::string where = at("slots", i, "");
            if (!s.is_object()) {
                p.add(where, "must be an object");
                continue;
            }
            SlotData slot;
            slot.name = readName(s, where, p);
            where = at("slots", i, slot.name);
            onlyKnown(s, {"name", "bone", "image", "size", "pivot", "position", "angle", "color", "comment"}, where, p);
            if (!slot.name.empty() && data->findSlot(slot.name) >= 0) p.add(where, "a second slot of that name");
            const auto bone = s.find("bone");
            if (bone == s.end() || !bone->is_string() || (slot.bone = data->findBone(bone->get<std::string>())) < 0) {
                p.add(where, "\"bone\" must name one of the bones");
                slot.bone = 0;
            }
            if (auto it = s.find("image"); it != s.end() && it->is_string() && !it->get<std::string>().empty()) {
                slot.image = folder + it->get<std::string>();
            } else {
                p.add(where, "needs an \"image\" (a picture file)");
            }
            Vec2 size{};
            if (readPair(s, "size", size, where, p)) {
                slot.width = static_cast<int>(size.x);
                slot.height = static_cast<int>(size.y);
            }
            if (assets && !slot.image.empty()) {
                slot.sprite = assets->sprite(slot.image);
                if (!slot.sprite) {
                    p.add(where, "picture \"" + slot.image + "\" cannot be read: " + assets->lastError());
                } else {
                    slot.width = slot.sprite->width;
                    slot.height = slot.sprite->height;
                }
            }
            slot.pivot = {slot.width / 2.0f, slot.height / 2.0f};
            readPair(s, "pivot", slot.pivot, where, p);
            readPair(s, "position", slot.position, where, p);
            readNumber(s, "angle", slot.angle, where, p);
            if (auto it = s.find("color");
                it != s.end() && (!it->is_string() || !parseHexColor(it->get<std::string>(), slot.color)))
                p.add(where, "\"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
            data->slots_.push_back(std::move(slot));
        }
    }

    if (auto anims = doc.find("animations"); anims != doc.end()) {
        if (!anims->is_array()) p.add("", "\"animations\" must be a list");
        for (std::size_t i = 0; anims->is_array() && i < anims->size(); ++i) {
            const json& a = (*anims)[i];
            std::string where = at("animations", i, "");
            if (!a.is_object()) {
                p.add(where, "must be an object");
                continue;
            }
            AnimationData anim;
            anim.name = readName(a, where, p);
            where = at("animations", i, anim.name);
            onlyKnown(a, {"name", "duration", "timelines", "comment"}, where, p);
            if (!anim.name.empty() && data->findAnimation(anim.name)) p.add(where, "a second animation of that name");
            if (!readNumber(a, "duration", anim.duration, where, p) || anim.duration < 0) {
                p.add(where, "needs a \"duration\" in seconds (0 or more)");
                anim.duration = 0;
            }
            const auto timelines = a.find("timelines");
            if (timelines != a.end() && !timelines->is_array()) p.add(where, "\"timelines\" must be a list");
            std::set<std::pair<int, BoneProperty>> seen;
            for (std::size_t j = 0; timelines != a.end() && timelines->is_array() && j < timelines->size(); ++j) {
                const json& t = (*timelines)[j];
                const std::string tw = where + ": " + at("timelines", j, "");
                if (!t.is_object()) {
                    p.add(tw, "must be an object");
                    continue;
                }
                onlyKnown(t, {"bone", "property", "curve", "keys", "comment"}, tw, p);
                Timeline line;
                const auto bone = t.find("bone");
                if (bone == t.end() || !bone->is_string() ||
                    (line.bone = data->findBone(bone->get<std::string>())) < 0) {
                    p.add(tw, "\"bone\" must name one of the bones");
                    continue;
                }
                std::vector<BoneProperty> props;
                const auto prop = t.find("property");
                if (prop == t.end() || !prop->is_string() || !propertyByName(prop->get<std::string>(), props)) {
                    p.add(tw, "\"property\" must be one of x, y, angle, scale, scaleX, scaleY");
                    continue;
                }
                KeyCurve curve;
                if (auto c = t.find("curve"); c != t.end() && !parseCurve(*c, curve))
                    p.add(tw, "\"curve\" must be linear, step or an easing name such as InOutSine");
                const auto keys = t.find("keys");
                if (keys == t.end() || !keys->is_array() || keys->empty()) {
                    p.add(tw, "needs \"keys\": a list of [time, value] or [time, value, curve]");
                    continue;
                }
                for (std::size_t k = 0; k < keys->size(); ++k) {
                    const json& key = (*keys)[k];
                    const std::string kw = tw + ": keys[" + std::to_string(k) + "]";
                    if (!key.is_array() || key.size() < 2 || key.size() > 3 || !key[0].is_number() ||
                        !key[1].is_number()) {
                        p.add(kw, "must be [time, value] or [time, value, curve]");
                        continue;
                    }
                    Keyframe f{key[0].get<float>(), key[1].get<float>(), curve};
                    if (key.size() == 3 && !parseCurve(key[2], f.curve))
                        p.add(kw, "the curve must be linear, step or an easing name such as InOutSine");
                    if (f.time < 0 || f.time > anim.duration + 1e-4f)
                        p.add(kw, "time " + std::to_string(f.time) + " is outside the animation (0 to its duration)");
                    if (!line.keys.empty() && f.time <= line.keys.back().time)
                        p.add(kw, "keys must be in increasing time order");
                    line.keys.push_back(f);
                }
                if (line.keys.empty()) continue;
                for (BoneProperty bp : props) {
                    if (!seen.insert({line.bone, bp}).second)
                        p.add(tw, "this bone property is animated by another timeline of the animation already");
                    line.property = bp;
                    anim.timelines.push_back(line);
                }
            }
            data->animations_.push_back(std::move(anim));
        }
    }
    if (p.count() > 0) return nullptr;
    return data;
}

}  // namespace platform
