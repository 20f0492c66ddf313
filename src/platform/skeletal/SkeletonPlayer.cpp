/*
 * Gives a component a skeleton, an animation state and the calls that control them. Enabling, or
 * the first control call before that, runs load(), which hands the data to setSkeletonData(); this
 * builds pose and state together, so both exist or both are null. advance() moves time on, writes
 * the pose and raises completions, while drawing, bounds and bone positions read the pose through
 * the owner's skeletonToSpace().
 */
#include "platform/skeletal/SkeletonPlayer.h"

#include <exception>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Painter.h"
#include "platform/render/WorldBounds.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/skeletal/SkeletalSystem.h"

namespace platform {

SkeletonPlayer::~SkeletonPlayer() = default;

void SkeletonPlayer::visitPlayerFields(FieldVisitor& v) {
    v("skeletonData", skeletonFile_);
    v("animationName", startingAnimation_);
    v("loop", startingLoop_);
    v("timeScale", timeScale_);
    v("defaultMix", defaultMix_);
    // Negative values from the visitor become 0: a paused animation and an instant change.
    if (timeScale_ < 0) timeScale_ = 0;
    if (defaultMix_ < 0) defaultMix_ = 0;
}

void SkeletonPlayer::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Set first, because SetAnimation() below calls load(), which would otherwise read the file
    // and replace the data given here.
    loaded_ = true;
    data_ = std::move(data);
    skeleton_ = data_ ? std::make_unique<Skeleton>(data_) : nullptr;
    state_ = data_ ? std::make_unique<AnimationState>(data_) : nullptr;
    if (state_ && !startingAnimation_.empty()) SetAnimation(0, startingAnimation_, startingLoop_);
    // Poses the character at once, without waiting for the first advance().
    if (state_) state_->apply(*skeleton_);
}

void SkeletonPlayer::load() {
    if (loaded_) return;
    // Set before the attempt, so that a missing or unusable file is reported once and not again at
    // each call.
    loaded_ = true;
    if (!skeletonFile_) {
        Log::Error(owner().toString() + ": no skeleton file (skeletonData)");
        return;
    }
    Engine& engine = owner().engine();
    std::shared_ptr<const SkeletonData> data;
    // With a SkeletalSystem the data comes from it; without one the text is parsed here, and the
    // problems are logged here too.
    if (auto* system = engine.system<SkeletalSystem>()) {
        data = system->skeleton(engine, *skeletonFile_);
    } else {
        std::vector<std::string> errors;
        data = SkeletonData::parse(skeletonFile_->text, skeletonFile_->path, &engine.assets(), errors);
        for (const std::string& e : errors) Log::Error(e);
    }
    setSkeletonData(std::move(data));
}

void SkeletonPlayer::registerWithSystem() {
    load();
    if (auto* system = owner().engine().system<SkeletalSystem>()) system->add(*this);
}

void SkeletonPlayer::unregisterFromSystem() {
    if (auto* system = owner().engine().system<SkeletalSystem>()) system->remove(*this);
}

bool SkeletonPlayer::usable(const char* what) {
    load();  // a character that has not been shown yet reads its file now
    if (state_) return true;
    Log::Warning(owner().toString() + ": " + what + " on a character without a usable skeleton");
    return false;
}

bool SkeletonPlayer::SetAnimation(int track, std::string_view name, bool loop) {
    if (!usable("SetAnimation")) return false;
    // Tested here so that a false from setAnimation() below can be reported as an unknown name.
    if (track < 0 || track >= AnimationState::kMaxTracks) {
        Log::Warning(owner().toString() + ": no track " + std::to_string(track));
        return false;
    }
    if (state_->setAnimation(track, name, loop, defaultMix_)) return true;
    Log::Warning(owner().toString() + ": skeleton \"" + data_->name() + "\" has no animation \"" + std::string(name) +
                 "\"");
    return false;
}

bool SkeletonPlayer::AddAnimation(int track, std::string_view name, bool loop, float delaySeconds) {
    if (!usable("AddAnimation")) return false;
    if (state_->addAnimation(track, name, loop, defaultMix_, delaySeconds)) return true;
    Log::Warning(owner().toString() + ": cannot queue \"" + std::string(name) + "\" on track " + std::to_string(track));
    return false;
}

void SkeletonPlayer::SetEmptyAnimation(int track, float mixSeconds) {
    if (!usable("SetEmptyAnimation")) return;
    if (!state_->setEmptyAnimation(track, mixSeconds))
        Log::Warning(owner().toString() + ": no track " + std::to_string(track));
}

void SkeletonPlayer::ClearTracks() {
    load();
    if (state_) state_->clearTracks();
}

std::string_view SkeletonPlayer::animationName(int track) const { return state_ ? state_->animationName(track) : ""; }

bool SkeletonPlayer::loop(int track) const {
    // With nothing playing, track 0 answers with the flag its starting animation uses, and other
    // tracks with false.
    if (state_ && !state_->animationName(track).empty()) return state_->loop(track);
    return track == 0 ? startingLoop_ : false;
}

void SkeletonPlayer::setLoop(bool loop, int track) {
    // Stored before load(), which may start the first animation with this flag. setAnimationName()
    // uses it later as well.
    if (track == 0) startingLoop_ = loop;
    load();
    if (state_) state_->setLoop(track, loop);
}

void SkeletonPlayer::setTrackAdditive(int track, bool additive) {
    load();
    if (state_) state_->setAdditive(track, additive);
}

void SkeletonPlayer::setAnimationName(std::string_view name) {
    load();
    // Naming the animation that track 0 already plays does not restart it, so this can be set
    // repeatedly.
    if (state_ && state_->animationName(0) == name) return;
    SetAnimation(0, name, startingLoop_);
}

bool SkeletonPlayer::setSlotVisible(std::string_view slot, bool visible) {
    load();
    if (!skeleton_) return false;
    const int i = data_->findSlot(slot);
    if (i < 0) return false;
    skeleton_->setSlotVisible(i, visible);
    return true;
}

std::optional<Vec2> SkeletonPlayer::bonePosition(std::string_view bone) const {
    // A const call cannot load the file, so there is no position until something else has loaded
    // it.
    if (!skeleton_) return std::nullopt;
    const int i = data_->findBone(bone);
    if (i < 0) return std::nullopt;
    const Affine2& m = skeleton_->boneToSkeleton(i);
    // The translation of the bone's map is where its origin lands in skeleton space.
    return skeletonToSpace().apply({m.tx, m.ty});
}

void SkeletonPlayer::drawSlots(Painter& painter, Color tint) const {
    if (!skeleton_) return;
    const Affine2 toSpace = skeletonToSpace();
    const auto& slots = data_->slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int slot = static_cast<int>(i);
        const SlotPicture* picture = skeleton_->shownPicture(slot);
        if (!picture || !picture->sprite || !skeleton_->slotVisible(slot)) continue;
        const Color c = slots[i].color;
        // Maps apply from right to left: picture to skeleton, then skeleton to the owner's space.
        // Colours multiply by channel, so a slot alpha of 0.5 under a tint alpha of 0.5 draws at
        // 0.25.
        painter.drawSprite(picture->sprite, toSpace * skeleton_->slotToSkeleton(slot), skeleton_->slotRect(slot),
                           {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
}

Rect SkeletonPlayer::bounds() const {
    Rect r{};
    if (!skeleton_) return r;
    const Affine2 toSpace = skeletonToSpace();
    for (std::size_t i = 0; i < data_->slots().size(); ++i) {
        const int slot = static_cast<int>(i);
        // Unlike drawSlots(), this counts a picture without a sprite, since its size can come from
        // the file.
        if (skeleton_->slotVisible(slot) && skeleton_->shownPicture(slot))
            r = unite(r, boundsOf(toSpace * skeleton_->slotToSkeleton(slot), skeleton_->slotRect(slot)));
    }
    return r;
}

void SkeletonPlayer::advance(float seconds) {
    if (!state_) return;
    // A timeScale of 0.5 turns a step of 0.02 seconds into 0.01.
    state_->update(seconds * timeScale_);
    state_->apply(*skeleton_);
    // Collected and raised after the pose is written, so handlers run once this step's pose is in
    // place.
    state_->takeCompleted(completions_);
    for (const AnimationState::Completion& c : completions_) {
        // Caught for each completion, so that one failing handler does not keep the later ones
        // from being raised.
        try {
            AnimationComplete.Raise(c.track, c.animation);
        } catch (const std::exception& e) {
            Log::Error("AnimationComplete of " + owner().toString() + " failed: " + e.what());
        }
    }
}

}  // namespace platform
