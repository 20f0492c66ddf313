#pragma once
// The sign-in placeholder: signing in with an account and as a guest do nothing; back
// steps back (PanelManager::PrevPanel).
// No code shows this panel; it is kept in the scene for the navigation interface.
//
// Editor fields: those of Panel, "LoginWithFbButton", "LoginGuestButton", "BackButton".

#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::Login {

class LoginScreen : public Panel {
public:
    platform::Ref<platform::Button> LoginWithFbButton;
    platform::Ref<platform::Button> LoginGuestButton;
    platform::Ref<platform::Button> BackButton;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void OnLoginWithFbButton();
    void OnLoginGuestButton();
    void OnBackButton();
};

}  // namespace Nomvale::UI::Login
