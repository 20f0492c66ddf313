#pragma once
// A button that shows a group of animated objects for timeForPlay seconds of scaled game
// time, the button not interactable meanwhile. PlayAnimation is for the editor's click
// bindings; a call during a show starts a second, independent show. A show cut short by
// deactivation (the page is left) ends there: its objects are hidden and the button is
// interactable again. Each show can start with a sound ("sound", a SoundType: the
// story pages' spots chime), which a show cut short stops.

#include <vector>

#include "platform/scene/Behaviour.h"
#include "story/content/SoundType.h"

namespace platform {
class Button;
}

namespace Nomvale::UI::Story {

class PlayAnimationOnTap : public platform::Behaviour {
public:
    void visitFields(platform::FieldVisitor& v) override;

    float timeForPlay = 0;
    platform::Ref<platform::Button> btn;
    std::vector<platform::Ref<platform::GameObject>> AnimationList;
    SoundType sound = SoundType::none;

    void PlayAnimation();
    void OnDisabled() override;

private:
    platform::Routine Show();
    void EndShow();
    int shows_ = 0;  // shows running
};

}  // namespace Nomvale::UI::Story
