#include "story/effects/HippoTapReaction.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "story/effects/StoryEffectsContext.h"

namespace Nomvale::UI::Story {

void HippoTapReaction::visitFields(platform::FieldVisitor& v) {
    v("animations", animations);
    v("track", track);
    v("sound", sound);
    v("mixSeconds", mixSeconds);
    track = std::clamp(track, 1, platform::AnimationState::kMaxTracks - 1);
    mixSeconds = std::max(mixSeconds, 0.0f);
}

platform::SkeletonPlayer* HippoTapReaction::character() const {
    if (auto* graphic = gameObject().getComponent<platform::SkeletonGraphic>()) return graphic;
    return gameObject().getComponent<platform::SkeletonAnimation>();
}

void HippoTapReaction::React() {
    platform::SkeletonPlayer* hippo = character();
    if (!hippo || animations.empty() || !gameObject().activeInHierarchy()) return;
    const std::string& name = animations[next_++ % animations.size()];
    const platform::AnimationData* animation =
        hippo->skeletonData() ? hippo->skeletonData()->findAnimation(name) : nullptr;
    if (!animation) {
        platform::Log::Warning(gameObject().path() + ": no reaction animation \"" + name + "\"");
        return;
    }
    if (!reacting_) thawed_ = hippo->timeScale() == 0;
    if (thawed_) hippo->setTimeScale(1);
    // Added onto the page's pose: a hop and a wiggle whether it stands, sleeps or lies on its back.
    hippo->setTrackAdditive(track, true);
    hippo->SetAnimation(track, name, false);
    reacting_ = true;
    // One giggle at a time: a new tap starts it again rather than piling them up.
    StoryEffectsContext::stopSfx(sound);
    StoryEffectsContext::playSfx(sound);
    StartRoutine(Play(++reaction_, animation->duration));
}

platform::Routine HippoTapReaction::Play(unsigned reaction, float seconds) {
    co_await platform::WaitForSeconds(seconds);
    if (reaction == reaction_) End(true);
}

void HippoTapReaction::End(bool blend) {
    reacting_ = false;
    platform::SkeletonPlayer* hippo = character();
    if (!hippo) return;
    // A character frozen again (or meanwhile, the text ending during the reaction) would
    // never advance a blend.
    hippo->SetEmptyAnimation(track, blend && !thawed_ && hippo->timeScale() > 0 ? mixSeconds : 0);
    if (thawed_) {
        const std::string own(hippo->animationName(0));
        if (!own.empty()) hippo->SetAnimation(0, own, hippo->loop(0));
        hippo->setTimeScale(0);
    }
    thawed_ = false;
}

void HippoTapReaction::OnDisabled() {
    if (!reacting_) return;
    ++reaction_;
    End(false);
    StoryEffectsContext::stopSfx(sound);
}

}  // namespace Nomvale::UI::Story
