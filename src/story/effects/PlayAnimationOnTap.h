#pragma once
// A button that shows a group of animated objects for timeForPlay seconds of scaled game
// time, the button not interactable meanwhile. PlayAnimation is for the editor's click
// bindings; a call during a show starts a second, independent show.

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

private:
    platform::Routine Show();
};

}  // namespace Nomvale::UI::Story
