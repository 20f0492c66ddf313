/*
 * Turns a skeleton file's JSON into shared data and samples its timelines. SkeletonData::parse()
 * gives the text to a SkeletonParser, which reads the header first, as picture paths need the
 * image folder, then bones, slots and animations, because slots look up bones and timelines look
 * up both. Problems gather in the DataReader while parsing goes on where it can, so one run can
 * report many, and a single one makes the result null. Afterwards the sample() functions turn a
 * time into a value or a picture choice, relying on the key order that parsing checks.
 */
#include "platform/skeletal/SkeletonData.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/assets/AssetStore.h"
#include "platform/assets/Sprite.h"
#include "platform/serialize/DataReader.h"

namespace platform {
namespace {

using nlohmann::json;

bool parseCurve(const json& node, KeyCurve& out) {
    if (!node.is_string()) return false;
    const std::string name = node.get<std::string>();
    if (name == "linear" || name == "Linear") {
        // Resets the whole curve, so that a key's own "linear" replaces an eased or step curve
        // taken over from its timeline.
        out = {};
        return true;
    }
    if (name == "step" || name == "Step") {
        out.kind = KeyCurve::Kind::Step;
        return true;
    }
    // `out` is written only once the name is accepted; after a failure it still holds what the
    // caller put there.
    Ease e{};
    if (!parseEase(name, e)) return false;
    out.kind = KeyCurve::Kind::Eased;
    out.ease = e;
    return true;
}

// The first five follow the order of BoneProperty, because propertiesOf() casts the index: "angle"
// is index 2, as is BoneProperty::Angle. Index 5, "scale", has no enum value of its own.
constexpr std::array<std::string_view, 6> kPropertyNames = {"x", "y", "angle", "scaleX", "scaleY", "scale"};

// The bone properties a timeline's "property" names ("scale" is both scales).
std::vector<BoneProperty> propertiesOf(int choice) {
    if (choice == 5) return {BoneProperty::ScaleX, BoneProperty::ScaleY};
    return {static_cast<BoneProperty>(choice)};
}

constexpr const char* kCurveNames = "linear, step or an easing name such as InOutSine";

}  // namespace

// Reads a skeleton file section by section; every problem goes to the DataReader.
class SkeletonParser {
public:
    SkeletonParser(DataReader& reader, SkeletonData& data, AssetStore* assets)
        : r_(reader), data_(data), assets_(assets) {}

    // False means that the document or its bone list cannot be used. Problems in slots and
    // animations still give true, so parse() also checks that the problem list is empty.
    bool read(const json& doc) {
        if (!r_.object(doc, "", {"name", "pixelsPerUnit", "imageFolder", "bones", "slots", "animations", "comment"}))
            return false;
        header(doc);
        // Slots and bone timelines name bones, so without any bone each of them would only add a
        // problem that follows from this one.
        if (!bones(doc)) return false;
        if (const json* list = r_.list(doc, "", "slots"))
            for (std::size_t i = 0; i < list->size(); ++i) slot((*list)[i], DataReader::elementPath("slots", i));
        if (const json* list = r_.list(doc, "", "animations"))
            for (std::size_t i = 0; i < list->size(); ++i)
                animation((*list)[i], DataReader::elementPath("animations", i));
        return true;
    }

private:
    void header(const json& doc) {
        r_.read(doc, "", "name", data_.name_);
        if (r_.read(doc, "", "pixelsPerUnit", data_.pixelsPerUnit_) && data_.pixelsPerUnit_ <= 0) {
            // SkeletonAnimation divides by this value to get its scale, so 0 cannot be accepted.
            r_.problem("pixelsPerUnit", "must be above 0");
            data_.pixelsPerUnit_ = 100;
        }
        // With the slash in place picture() can join paths by appending: folder "hero" and image
        // "arm.png" give "hero/arm.png". An empty folder stays empty, so no path gains a leading
        // slash.
        if (r_.read(doc, "", "imageFolder", folder_) && !folder_.empty() && folder_.back() != '/') folder_ += '/';
    }

    // A name that must be given and not be empty.
    std::string name(const json& node, const std::string& path) {
        std::string n;
        // The name is returned even when missing or empty. Callers skip their duplicate check for
        // an empty one, so the same mistake is not reported twice.
        if (const json* v = r_.required(node, path, "name"); v && r_.read(*v, path + ".name", n) && n.empty())
            r_.problem(path + ".name", "empty");
        return n;
    }

    // A field naming one of the bones: its index, or -1 after the problem.
    int boneNamed(const json& node, const std::string& path) {
        const json* v = DataReader::member(node, "bone");
        // A missing field, a value that is not a string and an unknown name all end as -1 and
        // share one message.
        const int bone = v && v->is_string() ? data_.findBone(v->get<std::string>()) : -1;
        if (bone < 0) r_.problem(path + ".bone", "must name one of the bones");
        return bone;
    }

    // Parents come first, so the list is already in the order poses are computed.
    bool bones(const json& doc) {
        const json* list = r_.list(doc, "", "bones");
        if (!list || list->empty()) {
            if (!list || list->is_array()) r_.problem("bones", "expected a list of at least one bone");
            return false;
        }
        for (std::size_t i = 0; i < list->size(); ++i) bone((*list)[i], DataReader::elementPath("bones", i));
        return true;
    }

    void bone(const json& b, const std::string& path) {
        if (!r_.object(b, path, {"name", "parent", "position", "angle", "scale", "comment"})) return;
        BoneData bone;
        bone.name = name(b, path);
        if (!bone.name.empty() && data_.findBone(bone.name) >= 0)
            r_.problem(path + ".name", "a second bone of that name");
        std::string parent;
        if (r_.read(b, path, "parent", parent)) {
            // This bone is not in the list yet, so only earlier ones are found: it cannot be its
            // own parent and no cycle can form. The third bone, index 2, can only have parent 0, 1
            // or none (-1).
            bone.parent = data_.findBone(parent);
            if (bone.parent < 0)
                r_.problem(path + ".parent", "parent \"" + parent + "\" is not a bone listed before it");
        }
        r_.read(b, path, "position", bone.position);
        r_.read(b, path, "angle", bone.angle);
        r_.read(b, path, "scale", bone.scale);
        // Added even after a problem, so that later bones, slots and timelines naming it are not
        // reported as well.
        data_.bones_.push_back(std::move(bone));
    }

    void slot(const json& s, const std::string& path) {
        if (!r_.object(s, path,
                       {"name", "bone", "image", "size", "pivot", "position", "angle", "color", "attachments", "hidden",
                        "comment"}))
            return;
        SlotData slot;
        slot.name = name(s, path);
        if (!slot.name.empty() && data_.findSlot(slot.name) >= 0)
            r_.problem(path + ".name", "a second slot of that name");
        // boneNamed() has already reported a bad name, which makes parse() return null; the max
        // only keeps -1 out of the field.
        slot.bone = std::max(0, boneNamed(s, path));
        picture(s, path, slot.picture);
        if (const json* list = r_.list(s, path, "attachments")) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const json& a = (*list)[i];
                const std::string at = DataReader::elementPath(path + ".attachments", i);
                if (!r_.object(a, at, {"name", "image", "size", "pivot", "comment"})) continue;
                SlotPicture other;
                other.name = name(a, at);
                // The empty name must be left out here: findPicture("") answers kOwnPicture, which
                // would look like a duplicate.
                if (!other.name.empty() && slot.findPicture(other.name) != SlotData::kNoPicture)
                    r_.problem(at + ".name", "a second picture of that name in the slot");
                picture(a, at, other);
                slot.attachments.push_back(std::move(other));
            }
        }
        bool hidden = false;
        // Only the setup choice changes. The picture itself has been read, so an attachment
        // timeline can still show it later with a "" key.
        if (r_.read(s, path, "hidden", hidden) && hidden) slot.setupPicture = SlotData::kNoPicture;
        r_.read(s, path, "position", slot.position);
        r_.read(s, path, "angle", slot.angle);
        r_.read(s, path, "color", slot.color);
        data_.slots_.push_back(std::move(slot));
    }

    // A slot's picture (or one of its attachments): its file, size and pivot. The loaded
    // sprite's size wins over the written one.
    void picture(const json& node, const std::string& path, SlotPicture& out) {
        std::string image;
        if (const json* v = r_.required(node, path, "image"); v && r_.read(*v, path + ".image", image)) {
            if (image.empty())
                r_.problem(path + ".image", "empty");
            else
                out.image = folder_ + image;
        }
        Vec2 size{};
        if (r_.read(node, path, "size", size)) {
            // Whole pixels only: the cast drops the fraction, so 12.9 becomes 12. This size stays
            // in use when no asset store is given, and then the picture has no sprite.
            out.width = static_cast<int>(size.x);
            out.height = static_cast<int>(size.y);
        }
        if (assets_ && !out.image.empty()) {
            out.sprite = assets_->sprite(out.image);
            if (out.sprite) {
                out.width = out.sprite->width;
                out.height = out.sprite->height;
            } else {
                r_.problem(path + ".image", assets_->lastError());
            }
        }
        // Must follow both sources of the size, since the default pivot is the centre: a 64 by 33
        // picture gets (32, 16.5). A pivot in the file then replaces it.
        out.pivot = {out.width / 2.0f, out.height / 2.0f};
        r_.read(node, path, "pivot", out.pivot);
    }

    void animation(const json& a, const std::string& path) {
        if (!r_.object(a, path, {"name", "duration", "timelines", "comment"})) return;
        AnimationData anim;
        anim.name = name(a, path);
        if (!anim.name.empty() && data_.findAnimation(anim.name))
            r_.problem(path + ".name", "a second animation of that name");
        // Read before the timelines, because their key times are checked against it.
        if (const json* d = r_.required(a, path, "duration");
            d && r_.read(*d, path + ".duration", anim.duration) && anim.duration < 0) {
            r_.problem(path + ".duration", "must be 0 or more seconds");
            anim.duration = 0;
        }
        std::set<std::pair<int, BoneProperty>> seen;
        if (const json* list = r_.list(a, path, "timelines"))
            for (std::size_t j = 0; j < list->size(); ++j)
                timeline((*list)[j], DataReader::elementPath(path + ".timelines", j), anim, seen);
        data_.animations_.push_back(std::move(anim));
    }

    void timeline(const json& t, const std::string& path, AnimationData& anim,
                  std::set<std::pair<int, BoneProperty>>& seen) {
        if (!r_.object(t, path, {"bone", "slot", "property", "curve", "keys", "comment"})) return;
        // The presence of "slot", not the property's name, decides which kind of timeline this is.
        if (DataReader::member(t, "slot")) {
            attachmentTimeline(t, path, anim);
            return;
        }
        Timeline line;
        line.bone = boneNamed(t, path);
        const json* prop = r_.required(t, path, "property");
        const int choice = prop ? r_.readChoice(*prop, path + ".property", kPropertyNames) : -1;
        // Tested only after both lookups, so that a bad bone and a bad property are reported in
        // the same run.
        if (line.bone < 0 || choice < 0) return;
        // Linear unless the timeline names a curve. Each key starts from this one and may replace
        // it with its own third element.
        KeyCurve curve;
        if (const json* c = DataReader::member(t, "curve"); c && !parseCurve(*c, curve))
            r_.problem(path + ".curve", std::string("expected ") + kCurveNames);
        const json* keys = r_.list(t, path, "keys");
        if (!keys || keys->empty()) {
            if (!keys || keys->is_array())
                r_.problem(path + ".keys", "expected a list of [time, value] or [time, value, curve]");
            return;
        }
        for (std::size_t k = 0; k < keys->size(); ++k)
            key((*keys)[k], DataReader::elementPath(path + ".keys", k), curve, anim.duration, line);
        // All keys may have been rejected. An empty line must not be stored, because
        // Timeline::sample() reads the first and last key without a check.
        if (line.keys.empty()) return;
        for (BoneProperty bp : propertiesOf(choice)) {
            // A "scale" timeline enters two pairs, ScaleX and ScaleY, so a "scaleX" timeline of
            // the same bone in this animation is found as a duplicate.
            if (!seen.insert({line.bone, bp}).second)
                r_.problem(path, "this bone property is animated by another timeline of the animation already");
            line.property = bp;
            // A copy for each property: "scale" becomes two timelines with the same keys, which
            // lets sampling deal with one property at a time.
            anim.timelines.push_back(line);
        }
    }

    // {"slot": ..., "property": "attachment", "keys": [[time, "name"], ...]}: "" names the
    // slot's own picture, null none.
    void attachmentTimeline(const json& t, const std::string& path, AnimationData& anim) {
        AttachmentTimeline line;
        // Not null here: timeline() calls this only when the member exists.
        const json* slotName = DataReader::member(t, "slot");
        line.slot = slotName->is_string() ? data_.findSlot(slotName->get<std::string>()) : -1;
        if (line.slot < 0) {
            r_.problem(path + ".slot", "must name one of the slots");
            return;
        }
        const json* prop = DataReader::member(t, "property");
        if (!prop || *prop != "attachment") {
            r_.problem(path + ".property", "a slot's timeline animates its \"attachment\"");
            return;
        }
        if (DataReader::member(t, "curve")) r_.problem(path + ".curve", "pictures switch at their keys; no curve");
        // The reference stays valid because the slots are complete before the first animation is
        // read.
        const SlotData& slot = data_.slots_[static_cast<std::size_t>(line.slot)];
        const json* keys = r_.list(t, path, "keys");
        if (!keys || keys->empty()) {
            if (!keys || keys->is_array()) r_.problem(path + ".keys", "expected a list of [time, picture name]");
            return;
        }
        for (std::size_t k = 0; k < keys->size(); ++k) {
            const json& key = (*keys)[k];
            const std::string at = DataReader::elementPath(path + ".keys", k);
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                !(key[1].is_string() || key[1].is_null())) {
                r_.problem(at, "expected [time, picture name] (\"\" the slot's own picture, null none)");
                continue;
            }
            // Starts as "none", which is what a null key means; only a string key looks up a
            // picture.
            AttachmentTimeline::Key f{key[0].get<float>(), SlotData::kNoPicture};
            if (key[1].is_string()) {
                const std::string picture = key[1].get<std::string>();
                f.picture = slot.findPicture(picture);
                if (f.picture == SlotData::kNoPicture)
                    r_.problem(at, "slot \"" + slot.name + "\" has no picture \"" + picture + "\"");
            }
            // The small tolerance accepts a last key whose decimals were rounded differently from
            // the duration: with duration 1.3333, a key at 1.33335 passes.
            if (f.time < 0 || f.time > anim.duration + 1e-4f)
                r_.problem(at, "time " + std::to_string(f.time) + " is outside the animation (0 to its duration)");
            if (!line.keys.empty() && f.time <= line.keys.back().time)
                r_.problem(at, "keys must be in increasing time order");
            // Kept even after a problem, so the next key is compared with this one. For times 0,
            // 0.5, 0.5 the third is reported, as equal times are refused too.
            line.keys.push_back(f);
        }
        if (line.keys.empty()) return;
        // Plays the part that `seen` has for bone timelines: one timeline per slot in an
        // animation.
        for (const AttachmentTimeline& other : anim.attachmentTimelines)
            if (other.slot == line.slot)
                r_.problem(path, "this slot's picture is animated by another timeline of the animation already");
        anim.attachmentTimelines.push_back(std::move(line));
    }

    void key(const json& key, const std::string& path, const KeyCurve& curve, float duration, Timeline& line) {
        if (!key.is_array() || key.size() < 2 || key.size() > 3 || !key[0].is_number() || !key[1].is_number()) {
            r_.problem(path, "expected [time, value] or [time, value, curve]");
            return;
        }
        Keyframe f{key[0].get<float>(), key[1].get<float>(), curve};
        // Writes over the timeline's curve already copied into the key.
        if (key.size() == 3 && !parseCurve(key[2], f.curve))
            r_.problem(path, std::string("the curve must be ") + kCurveNames);
        if (f.time < 0 || f.time > duration + 1e-4f)
            r_.problem(path, "time " + std::to_string(f.time) + " is outside the animation (0 to its duration)");
        if (!line.keys.empty() && f.time <= line.keys.back().time)
            r_.problem(path, "keys must be in increasing time order");
        // The order checked above is what the binary search in Timeline::sample() depends on.
        line.keys.push_back(f);
    }

    DataReader& r_;
    SkeletonData& data_;
    // May be null; pictures then keep the size written in the file and get no sprite.
    AssetStore* assets_;
    // Set by header() before any picture is read: empty, or ending in '/'.
    std::string folder_;
};

// Maps the fraction of the way from one key to the next to the fraction of the value change. Step
// gives 0 throughout, which holds the earlier key's value until the next key is reached.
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

// Needs at least one key, in increasing time order. The two early returns also leave `time`
// strictly between the first and last key, so the search below finds a key that has another before
// it.
float Timeline::sample(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    // The guard avoids a division by zero if two keys share a time.
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    // The earlier key's curve shapes the stretch, so the last key's curve has no effect. Keys (0,
    // 10) and (2, 30) at time 0.5 give u = 0.25 and, when linear, 10 + 20 * 0.25 = 15.
    return a.value + (b.value - a.value) * a.curve.apply(u);
}

int AttachmentTimeline::sample(float time) const {
    // Finds the first key later than `time`; the one before it is in force. With keys at 0, 1 and
    // 2, time 1 finds the key at 2 and so answers with the key at 1.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return next == keys.begin() ? keys.front().picture : (next - 1)->picture;
}

// A linear search in file order, where the first match wins. The index is the one that
// BoneData::parent, SlotData::bone and Timeline::bone hold.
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

// The pointer leads into this object's list, so it is good only while the SkeletonData is alive.
const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationData& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view text, const std::string& label,
                                                        AssetStore* assets, std::vector<std::string>& errors) {
    std::vector<FileProblem> problems;
    DataReader reader(label, problems);
    auto data = std::make_shared<SkeletonData>();
    const std::optional<json> doc = reader.parseJson(text);
    // The parser runs only if the text was valid JSON; otherwise the reader's problems are all
    // there is to report.
    const bool read = doc && SkeletonParser(reader, *data, assets).read(*doc);
    // Appended, so messages already in the caller's list stay.
    for (const FileProblem& p : problems) errors.push_back(p.toString());
    return read && problems.empty() ? data : nullptr;
}

}  // namespace platform
