#include "story/effects/PlayAnimationOnTap.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/ui/Button.h"

namespace Nomvale::UI::Story {

void PlayAnimationOnTap::visitFields(platform::FieldVisitor& v) {
    v("timeForPlay", timeForPlay);
    v("btn", btn);
    v("AnimationList", AnimationList);
}

void PlayAnimationOnTap::PlayAnimation() { StartRoutine(Show()); }

platform::Routine PlayAnimationOnTap::Show() {
    if (platform::Button* b = btn.get()) b->setInteractable(false);
    for (const auto& object : AnimationList)
        if (object) object->setActive(true);
    co_await platform::WaitForSeconds(timeForPlay);
    EndShow();
}

void PlayAnimationOnTap::EndShow() {
    for (const auto& object : AnimationList)
        if (object) object->setActive(false);
    if (platform::Button* b = btn.get()) b->setInteractable(true);
}

void PlayAnimationOnTap::OnDisabled() { EndShow(); }

}  // namespace Nomvale::UI::Story
