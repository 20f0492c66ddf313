#pragma once
// A skeleton as authored in a .skeleton.json file (format: content/characters/README.md):
// bones with their setup pose, slots that draw a sprite on a bone in draw order (each
// with its own picture and, optionally, named alternative pictures), and named animations
// of keyframed bone properties and of the picture each slot shows. Parsed once and shared, read-only, by
// every character that uses it (Skeleton holds the pose of one character).
//
// Units: skeleton pixels, x right and y up from the skeleton's origin; angles in degrees,
// counter-clockwise; seconds. pixelsPerUnit converts skeleton pixels to world units.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace platform {

class AssetStore;
class Sprite;

// A property of a bone that animations change. Position and angle are offsets from the
// setup pose; scales are factors of it.
enum class BoneProperty { X, Y, Angle, ScaleX, ScaleY };
inline constexpr int kBonePropertyCount = 5;

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always before this one; -1 for a root
    Vec2 position{};
    float angle = 0;
    Vec2 scale{1, 1};
};

// One picture a slot can show.
struct SlotPicture {
    std::string name;   // empty for the slot's own picture
    std::string image;  // path under the content folder
    const Sprite* sprite = nullptr;
    int width = 0, height = 0;  // pixels
    Vec2 pivot{};               // pixels from the picture's top-left corner, y down (as image editors show)
};

struct SlotData {
    // Which picture a slot shows: kNoPicture, kOwnPicture or 1 + an index of attachments.
    static constexpr int kNoPicture = -1;
    static constexpr int kOwnPicture = 0;

    std::string name;
    int bone = 0;
    SlotPicture picture;                   // its own picture
    std::vector<SlotPicture> attachments;  // the others, by name
    int setupPicture = kOwnPicture;        // kNoPicture for a slot that starts hidden
    Vec2 position{};                       // of the pivot, in the bone's axes
    float angle = 0;
    Color color{};

    // The picture of a choice (see above); nullptr for kNoPicture or one out of range.
    const SlotPicture* pictureAt(int choice) const {
        if (choice == kOwnPicture) return &picture;
        if (choice < 1 || choice > static_cast<int>(attachments.size())) return nullptr;
        return &attachments[static_cast<std::size_t>(choice - 1)];
    }
    // The choice that names `attachment` ("" for its own picture), or kNoPicture.
    int findPicture(std::string_view attachment) const {
        if (attachment.empty()) return kOwnPicture;
        for (std::size_t i = 0; i < attachments.size(); ++i)
            if (attachments[i].name == attachment) return static_cast<int>(i) + 1;
        return kNoPicture;
    }
};

// How a key moves on to the next one.
struct KeyCurve {
    enum class Kind { Linear, Step, Eased } kind = Kind::Linear;
    Ease ease = Ease::Linear;
    float apply(float t) const;
};

struct Keyframe {
    float time = 0;
    float value = 0;
    KeyCurve curve;
};

struct Timeline {
    int bone = 0;
    BoneProperty property = BoneProperty::X;
    std::vector<Keyframe> keys;  // by time, at least one
    // The value at `time` (clamped to the first and last keys).
    float sample(float time) const;
};

// Switches the picture a slot shows at key times (no blending: each key holds until the next).
struct AttachmentTimeline {
    struct Key {
        float time = 0;
        int picture = SlotData::kOwnPicture;  // a choice of SlotData
    };
    int slot = 0;
    std::vector<Key> keys;  // by time, at least one
    // The choice at `time`: the last key at or before it (the first key before it).
    int sample(float time) const;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds
    std::vector<Timeline> timelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
};

class SkeletonData {
public:
    // Parses a skeleton file's text. `label` names it in messages; `assets` (optional)
    // resolves the slot pictures. Null, with every problem in `errors`, when it is not
    // usable; a missing picture is an error too.
    static std::shared_ptr<const SkeletonData> parse(std::string_view json, const std::string& label,
                                                     AssetStore* assets, std::vector<std::string>& errors);

    const std::string& name() const { return name_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }  // back to front
    const std::vector<AnimationData>& animations() const { return animations_; }

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const AnimationData* findAnimation(std::string_view name) const;

private:
    friend class SkeletonParser;
    std::string name_;
    float pixelsPerUnit_ = 100;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<AnimationData> animations_;
};

}  // namespace platform
