/*
 * Runs one timed show for each PlayAnimation call: a routine plays the sound, locks the button,
 * activates the listed objects and waits timeForPlay. Both its normal end and OnDisabled go
 * through EndShow, which undoes the activation and the lock.
 */
#include "story/effects/PlayAnimationOnTap.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "story/effects/StoryEffectsContext.h"

namespace Nomvale::UI::Story {

void PlayAnimationOnTap::visitFields(platform::FieldVisitor& v) {
    v("timeForPlay", timeForPlay);
    v("btn", btn);
    v("AnimationList", AnimationList);
    v("sound", sound);
}

void PlayAnimationOnTap::PlayAnimation() { StartRoutine(Show()); }

platform::Routine PlayAnimationOnTap::Show() {
    ++shows_;
    StoryEffectsContext::playSfx(sound);
    if (platform::Button* b = btn.get()) b->setInteractable(false);
    for (const auto& object : AnimationList)
        if (object) object->setActive(true);
    co_await platform::WaitForSeconds(timeForPlay);
    --shows_;
    EndShow();
}

void PlayAnimationOnTap::EndShow() {
    for (const auto& object : AnimationList)
        if (object) object->setActive(false);
    if (platform::Button* b = btn.get()) b->setInteractable(true);
}

void PlayAnimationOnTap::OnDisabled() {
    // The count is above zero only while a routine is in its wait, so a sound is not stopped after
    // its show has ended.
    if (shows_ > 0) StoryEffectsContext::stopSfx(sound);
    shows_ = 0;
    EndShow();
}

}  // namespace Nomvale::UI::Story
