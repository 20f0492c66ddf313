/*
 * Keeps a current entry, a queue and two lists of bone values per track. update() moves the
 * clocks, records completions and starts queued entries; apply() samples the current entries,
 * track by track, onto the setup pose. What apply() writes stays in shown, and start() copies it
 * into mixFrom, so a blend begins from the pose last applied.
 */
#include "platform/skeletal/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/skeletal/Skeleton.h"

namespace platform {
namespace {

bool isScale(BoneProperty p) { return p == BoneProperty::ScaleX || p == BoneProperty::ScaleY; }

// Where in its animation an entry is, in seconds.
float animationTime(const AnimationData& a, float time, bool loop) {
    // A zero duration would make fmod return NaN, so such an animation stays at time 0.
    if (a.duration <= 0) return 0;
    return loop ? std::fmod(time, a.duration) : std::min(time, a.duration);
}

bool keys(const AnimationData* a, int bone, BoneProperty p) {
    if (!a) return false;
    return std::any_of(a->timelines.begin(), a->timelines.end(),
                       [&](const Timeline& t) { return t.bone == bone && t.property == p; });
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), tracks_(kMaxTracks) {}

bool AnimationState::valid(int track) const { return track >= 0 && track < kMaxTracks; }

// Without an active track there is no shown pose to blend from, so the mix time is dropped and the
// entry applies at full weight.
void AnimationState::start(Track& t, Entry e) {
    if (e.mixDuration > 0 && t.active) {
        t.mixFrom = t.shown;
    } else {
        t.mixFrom.clear();
        e.mixDuration = 0;
    }
    t.current = e;
    t.active = true;
}

// For a 2 second loop at time 5 this gives (floor(2.5) + 1) * 2 = 6. A one-shot already held past
// its end gives its present time, so a follower need not wait.
float AnimationState::endOfCycle(const Entry& e) const {
    if (!e.animation || e.animation->duration <= 0) return e.time;
    const float d = e.animation->duration;
    if (!e.loop) return std::max(d, e.time);
    return (std::floor(e.time / d) + 1) * d;
}

bool AnimationState::setAnimation(int track, std::string_view name, bool loop, float mixSeconds) {
    if (!valid(track)) return false;
    if (name.empty()) return setEmptyAnimation(track, mixSeconds);
    const AnimationData* a = data_->findAnimation(name);
    Track& t = tracks_[static_cast<std::size_t>(track)];
    t.queue.clear();
    if (!a) {
        // The empty entry has no mix time, so the old pose goes at once; the next update() that
        // advances time frees the track.
        start(t, Entry{});
        return false;
    }
    start(t, Entry{a, loop, 0, std::max(mixSeconds, 0.0f)});
    return true;
}

bool AnimationState::addAnimation(int track, std::string_view name, bool loop, float mixSeconds, float delaySeconds) {
    if (!valid(track)) return false;
    const AnimationData* a = name.empty() ? nullptr : data_->findAnimation(name);
    if (!name.empty() && !a) return false;
    Track& t = tracks_[static_cast<std::size_t>(track)];
    Queued q{Entry{a, loop, 0, std::max(mixSeconds, 0.0f)}, std::max(delaySeconds, 0.0f), 0};
    if (t.queue.empty()) {
        const bool idle = !t.active || !t.current.animation;
        q.startAt = (idle ? t.current.time : endOfCycle(t.current)) + q.delay;
        if (!t.active) {
            t.active = true;
            // A placeholder empty entry gives an idle track a running clock, so update() can count
            // down the delay; the queued entry keeps the track from being freed.
            t.current = Entry{};
        }
    }
    t.queue.push_back(q);
    return true;
}

bool AnimationState::setEmptyAnimation(int track, float mixSeconds) {
    if (!valid(track)) return false;
    Track& t = tracks_[static_cast<std::size_t>(track)];
    t.queue.clear();
    if (t.active) start(t, Entry{nullptr, false, 0, std::max(mixSeconds, 0.0f)});
    return true;
}

void AnimationState::clearTracks() {
    for (Track& t : tracks_) t = Track{};
}

std::string_view AnimationState::animationName(int track) const {
    if (!valid(track)) return {};
    const Track& t = tracks_[static_cast<std::size_t>(track)];
    return t.active && t.current.animation ? std::string_view(t.current.animation->name) : std::string_view();
}

bool AnimationState::loop(int track) const {
    if (!valid(track)) return false;
    const Track& t = tracks_[static_cast<std::size_t>(track)];
    return t.active && t.current.loop;
}

void AnimationState::setAdditive(int track, bool additive) {
    if (valid(track)) tracks_[static_cast<std::size_t>(track)].additive = additive;
}

bool AnimationState::additive(int track) const {
    return valid(track) && tracks_[static_cast<std::size_t>(track)].additive;
}

void AnimationState::setLoop(int track, bool loop) {
    if (!valid(track)) return;
    Entry& e = tracks_[static_cast<std::size_t>(track)].current;
    // The time counts every cycle, so it is wrapped first: 5 seconds into a 2 second loop becomes
    // 1, and the cycle finishes at 2. Unwrapped, the pose would jump to the last frame.
    if (e.loop && !loop && e.animation && e.animation->duration > 0) {
        e.time = std::fmod(e.time, e.animation->duration);
        e.completed = false;
    }
    e.loop = loop;
}

float AnimationState::trackTime(int track) const {
    if (!valid(track)) return 0;
    const Track& t = tracks_[static_cast<std::size_t>(track)];
    return t.active ? t.current.time : 0;
}

void AnimationState::update(float seconds) {
    if (seconds <= 0) return;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!t.active) continue;
        Entry& e = t.current;
        const float before = e.time;
        e.time += seconds;
        if (e.mixDuration > 0) e.mixTime += seconds;
        if (e.animation) {
            const float d = e.animation->duration;
            // A loop completes when the step crosses a multiple of the duration: from 1.9 to 2.1
            // with duration 2 the floor goes from 0 to 1. A step over several cycles reports one
            // completion. Other entries report once.
            const bool done =
                e.loop && d > 0 ? std::floor(e.time / d) > std::floor(before / d) : !e.completed && e.time >= d;
            if (done) {
                e.completed = true;
                completed_.push_back({static_cast<int>(i), e.animation->name});
            }
        }
        // The time past startAt carries over: with startAt 2 and time 2.1 the new entry begins at
        // 0.1, mix included. The loop lets one long step pass through several short entries.
        while (!t.queue.empty() && t.current.time >= t.queue.front().startAt) {
            Queued q = t.queue.front();
            t.queue.pop_front();
            q.entry.time = t.current.time - q.startAt;
            q.entry.mixTime = q.entry.time;
            start(t, q.entry);
            if (!t.queue.empty()) t.queue.front().startAt = endOfCycle(t.current) + t.queue.front().delay;
        }
        const Entry& now = t.current;
        // An empty entry holds its track until the ease-out is done and no follower waits.
        if (!now.animation && t.queue.empty() && (now.mixDuration <= 0 || now.mixTime >= now.mixDuration)) {
            t = Track{.additive = t.additive};  // fully back to what lies below
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    // Starting from setup each time drops values no track keys any more, and keeps additive
    // offsets from piling up over frames.
    skeleton.setToSetupPose();
    for (Track& t : tracks_) {
        if (!t.active) continue;
        const Entry& e = t.current;
        const float a = e.mixDuration > 0 ? std::min(1.0f, e.mixTime / e.mixDuration) : 1.0f;
        if (a >= 1) t.mixFrom.clear();
        t.shown.clear();
        if (e.animation) {
            const float at = animationTime(*e.animation, e.time, e.loop);
            for (const Timeline& line : e.animation->timelines) {
                // Offsets and factors apply to the setup pose, or to what lies below.
                const float base = t.additive ? skeleton.value(line.bone, line.property)
                                              : skeleton.setupValue(line.bone, line.property);
                const float raw = line.sample(at);
                float v = isScale(line.property) ? base * raw : base + raw;
                // Blends from what the track showed, or from the value below it if the property
                // was not shown: from 10 to 30 at a = 0.25 gives 15.
                if (a < 1) {
                    float from = skeleton.value(line.bone, line.property);
                    for (const PropertyValue& m : t.mixFrom)
                        if (m.bone == line.bone && m.property == line.property) from = m.value;
                    v = from + (v - from) * a;
                }
                skeleton.setValue(line.bone, line.property, v);
                t.shown.push_back({line.bone, line.property, v});
            }
            // Pictures switch at once, without blending.
            for (const AttachmentTimeline& line : e.animation->attachmentTimelines)
                skeleton.setSlotPicture(line.slot, line.sample(at));
        }
        if (a < 1) {
            // Properties the old pose held and the new entry does not key ease to the value below,
            // and stay in shown so that another change mid-blend starts from them.
            for (const PropertyValue& m : t.mixFrom) {
                if (keys(e.animation, m.bone, m.property)) continue;
                const float below = skeleton.value(m.bone, m.property);
                const float v = m.value + (below - m.value) * a;
                skeleton.setValue(m.bone, m.property, v);
                t.shown.push_back({m.bone, m.property, v});
            }
        }
    }
    skeleton.updateWorld();
}

}  // namespace platform
