#pragma once
// The lobby placeholder: back does nothing; home runs the splash again, which then
// shows home.
// No code shows this panel; it is kept in the scene for the navigation interface.
//
// Editor fields: those of Panel, "BackButton", "HomeButton".

#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::Lobby {

class LobbyScreen : public Panel {
public:
    platform::Ref<platform::Button> BackButton;
    platform::Ref<platform::Button> HomeButton;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void OnBackButton();
    void OnHomeButton();
};

}  // namespace Nomvale::UI::Lobby
