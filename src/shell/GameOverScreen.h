#pragma once
// The game-over placeholder: only its login button acts, leading to the terms screen.
// No code shows this panel; it is kept in the scene for the navigation interface.
//
// Editor fields: those of Panel, "HomeButton", "LoginButton", "RestartGameButton".

#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::GamePlay {

class GameOverScreen : public Panel {
public:
    platform::Ref<platform::Button> HomeButton;
    platform::Ref<platform::Button> LoginButton;
    platform::Ref<platform::Button> RestartGameButton;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void OnHomeButton();
    void OnLoginButton();
    void OnRestartGameButton();
};

}  // namespace Nomvale::UI::GamePlay
