/*
 * Binds three buttons at creation; the back handler goes through PanelManager rather than hiding
 * the panel itself, so the stack stays in step with the screen.
 */
#include "shell/LoginScreen.h"

#include "platform/serialize/FieldVisitor.h"
#include "shell/PanelManager.h"

namespace Nomvale::UI::Login {

void LoginScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("LoginWithFbButton", LoginWithFbButton);
    v("LoginGuestButton", LoginGuestButton);
    v("BackButton", BackButton);
}

void LoginScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = LoginWithFbButton.get()) b->onClick().Add(this, &LoginScreen::OnLoginWithFbButton);
    if (platform::Button* b = LoginGuestButton.get()) b->onClick().Add(this, &LoginScreen::OnLoginGuestButton);
    if (platform::Button* b = BackButton.get()) b->onClick().Add(this, &LoginScreen::OnBackButton);
}

void LoginScreen::OnLoginWithFbButton() {}
void LoginScreen::OnLoginGuestButton() {}
// With both flags false, OnBack runs and isBackAllowed is respected. The step applies to whichever
// panel is on top of the stack, which need not be this one.
void LoginScreen::OnBackButton() { PanelManager::PrevPanel(false, false); }

}  // namespace Nomvale::UI::Login
