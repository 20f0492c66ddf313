/*
 * Subscribes three button handlers at creation and leaves the rest to Panel; the login handler
 * navigates by class, so this code holds no reference to the terms screen.
 */
#include "shell/GameOverScreen.h"

#include "platform/serialize/FieldVisitor.h"
#include "shell/PanelManager.h"
#include "shell/TnDScreen.h"

namespace Nomvale::UI::GamePlay {

void GameOverScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("HomeButton", HomeButton);
    v("LoginButton", LoginButton);
    v("RestartGameButton", RestartGameButton);
}

void GameOverScreen::OnCreated() {
    // Finds the canvas and schedules the registration, without which PanelManager could not show
    // this panel.
    Panel::OnCreated();
    if (platform::Button* b = HomeButton.get()) b->onClick().Add(this, &GameOverScreen::OnHomeButton);
    if (platform::Button* b = LoginButton.get()) b->onClick().Add(this, &GameOverScreen::OnLoginButton);
    if (platform::Button* b = RestartGameButton.get()) b->onClick().Add(this, &GameOverScreen::OnRestartGameButton);
}

void GameOverScreen::OnHomeButton() {}
// True hides the panel now on top; its class stays on the stack, so going back can return to it.
void GameOverScreen::OnLoginButton() { PanelManager::ShowPanel<TermsAndCondition::TnDScreen>(true); }
void GameOverScreen::OnRestartGameButton() {}

}  // namespace Nomvale::UI::GamePlay
