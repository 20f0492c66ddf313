#pragma once
// A button that shows a group of animated objects for timeForPlay seconds of scaled game
// time, the button not interactable meanwhile. PlayAnimation is for the editor's click
// bindings; a call during a show starts a second, independent show. A show cut short by
// deactivation (the page is left) ends there: its objects are hidden and the button is
// interactable again.

#include <vector>

#include "platform/scene/Behaviour.h"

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

    void PlayAnimation();
    void OnDisabled() override;

private:
    platform::Routine Show();
    void EndShow();
};

}  // namespace Nomvale::UI::Story
