#pragma once
// What every skeletal character offers the game, whether it is drawn in the world
// (SkeletonAnimation) or on an interface canvas (SkeletonGraphic): its skeleton file,
// animations on tracks, a time scale and the completion event.
//
//   hippo.SetAnimation(0, "Talking", true);
//   hippo.SetEmptyAnimation(0, 0.05f);           // ease back to the setup pose
//   std::string_view playing = hippo.animationName(0);   // "" when none
//   hippo.setTimeScale(0);                        // freeze
//
// The skeleton file is read when the component is first enabled or first asked to play
// (or given by code with setSkeletonData); a file that cannot be used is reported as an error once, and the
// character then draws nothing and ignores animation calls with a warning. The
// SkeletalSystem advances every enabled character once per frame, after the game's own
// updates, routines and tweens, by the frame's scaled time times timeScale.
//
// Owned as a base of its component; the data is shared with the other characters of
// the same file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/TextAsset.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/Skeleton.h"

namespace platform {

class Component;
class FieldVisitor;
class Painter;

class SkeletonPlayer {
public:
    virtual ~SkeletonPlayer();

    // Plays `name` on `track` (0..7), replacing what it played, with the defaultMix blend.
    // An empty name clears the track. False (with a warning) for an unknown name, which
    // leaves the track empty, or a track out of range.
    bool SetAnimation(int track, std::string_view name, bool loop);
    // Plays `name` after the track's current animation completes (after its current cycle
    // when looping), `delaySeconds` later.
    bool AddAnimation(int track, std::string_view name, bool loop, float delaySeconds = 0);
    // Clears the track: over mixSeconds, the bones it moved ease back to the setup pose
    // (or to what lower tracks play).
    void SetEmptyAnimation(int track, float mixSeconds);
    void ClearTracks();

    // The animation on a track: its name (the track's state text; empty when none) and
    // the loop flag of its entry.
    std::string_view animationName(int track = 0) const;
    bool loop(int track = 0) const;
    // Changes the loop flag of the track's current entry (and, for track 0, the flag that
    // setAnimationName uses). Turning it off lets the current cycle finish.
    void setLoop(bool loop, int track = 0);
    // An additive track adds its animation's offsets to the pose of the tracks below
    // instead of replacing them (AnimationState.h).
    void setTrackAdditive(int track, bool additive);
    // Track 0 by name: setting the name it already plays does nothing; another name
    // starts it with the loop flag.
    void setAnimationName(std::string_view name);

    // Playback speed: 1 normal, 0 frozen.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Seconds of blend when an animation replaces another through SetAnimation.
    float defaultMix() const { return defaultMix_; }
    void setDefaultMix(float seconds) { defaultMix_ = seconds < 0 ? 0 : seconds; }

    // Raised after a frame's advance when an animation reaches its end: every cycle for a
    // looping one, once for another. Arguments: the track and the animation's name.
    Event<int, std::string_view> AnimationComplete;

    void setSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool hasSkeleton() const { return skeleton_ != nullptr; }
    const SkeletonData* skeletonData() const { return data_.get(); }
    // The pose (nullptr without a usable skeleton file).
    const Skeleton* skeleton() const { return skeleton_.get(); }

    // Shows or hides one slot's picture by name; false if there is no such slot.
    bool setSlotVisible(std::string_view slot, bool visible);
    // A bone's origin in the world (the component's space: world units for the world,
    // canvas pixels for a canvas), or nullopt.
    std::optional<Vec2> bonePosition(std::string_view bone) const;

    // One frame: advances by `seconds` × timeScale, poses, raises completions.
    void advance(float seconds);

protected:
    SkeletonPlayer() = default;
    // The component that carries this player (for messages, the engine and the space).
    virtual const Component& owner() const = 0;
    // Skeleton space to the component's space.
    virtual Affine2 skeletonToSpace() const = 0;
    void visitPlayerFields(FieldVisitor& v);
    // Reads the skeleton file if not done yet and starts the starting animation.
    void load();
    void registerWithSystem();
    void unregisterFromSystem();
    // Draws the visible slots, back to front, in the painter's current space.
    void drawSlots(Painter& painter, Color tint) const;
    // Bounds of the slots in the component's space (empty without a skeleton).
    Rect bounds() const;

    const TextAsset* skeletonFile_ = nullptr;
    std::string startingAnimation_;
    bool startingLoop_ = true;
    float timeScale_ = 1;
    float defaultMix_ = 0;

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<AnimationState::Completion> completions_;  // reused by advance()

private:
    bool usable(const char* what);
    bool loaded_ = false;
};

}  // namespace platform
