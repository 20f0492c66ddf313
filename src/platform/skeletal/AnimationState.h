#pragma once
// Plays animations of one SkeletonData on numbered tracks and poses a Skeleton from them.
//
// Tracks 0..kMaxTracks-1 are applied in order over the setup pose: the bone properties an
// animation keys take its values, so a higher track overrides a lower one where both
// key a property and leaves the rest alone. Each track plays one entry: an animation
// (looping or held on its last frame once done) or the empty animation, which keys
// nothing. Changing a track's entry with a mix time blends, over that many seconds, from
// the pose the track showed to the new one; for the empty animation that means easing
// back to the setup pose (or to what the lower tracks play). Entries queued with
// addAnimation follow when the current one completes. An additive track adds its offsets
// (and multiplies its scale factors) onto what the tracks below it pose instead of
// replacing it: a hop or a wiggle over whatever pose the character holds.
//
// update() advances time (seconds, already scaled); apply() writes the pose. Completions
// are collected by update() and handed out by takeCompleted(), so callers raise their
// events after the state has settled.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/skeletal/SkeletonData.h"

namespace platform {

class Skeleton;

class AnimationState {
public:
    static constexpr int kMaxTracks = 8;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Replaces what the track plays (and drops what was queued there). False for a track
    // out of range; an animation the skeleton lacks leaves the track empty and gives false.
    bool setAnimation(int track, std::string_view name, bool loop, float mixSeconds);
    // Plays `name` once the track's current entry completes (a looping one: at the end of
    // its current cycle), `delaySeconds` later; at once if the track is empty.
    bool addAnimation(int track, std::string_view name, bool loop, float mixSeconds, float delaySeconds = 0);
    bool setEmptyAnimation(int track, float mixSeconds);
    void clearTracks();

    // Name of the animation the track plays; empty for the empty animation or no entry.
    std::string_view animationName(int track) const;
    bool loop(int track) const;
    // Whether the track adds to the tracks below it rather than overriding them (off by
    // default; kept when the track's animation changes).
    void setAdditive(int track, bool additive);
    bool additive(int track) const;
    // Turning looping off lets the current cycle finish, then holds the last frame.
    void setLoop(int track, bool loop);
    // Seconds the track's current entry has played (not wrapped by looping).
    float trackTime(int track) const;

    void update(float seconds);
    void apply(Skeleton& skeleton);

    struct Completion {
        int track;
        std::string animation;
    };
    std::vector<Completion> takeCompleted() { return std::exchange(completed_, {}); }
    // The same into `into` (cleared first), trading buffers so that neither allocates again.
    void takeCompleted(std::vector<Completion>& into) {
        into.clear();
        into.swap(completed_);
    }

private:
    struct PropertyValue {
        int bone;
        BoneProperty property;
        float value;
    };
    struct Entry {
        const AnimationData* animation = nullptr;  // nullptr: the empty animation
        bool loop = false;
        float time = 0;
        float mixDuration = 0;
        float mixTime = 0;
        bool completed = false;
    };
    struct Queued {
        Entry entry;
        float delay = 0;
        float startAt = 0;  // in the current entry's time, once it is next in line
    };
    struct Track {
        bool active = false;
        bool additive = false;
        Entry current;
        std::vector<PropertyValue> mixFrom;  // the pose the track showed when it changed
        std::vector<PropertyValue> shown;    // what apply() last wrote for this track
        std::deque<Queued> queue;
    };

    bool valid(int track) const;
    void start(Track& t, Entry e);
    float endOfCycle(const Entry& e) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<Completion> completed_;
};

}  // namespace platform
