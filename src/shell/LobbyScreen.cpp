/*
 * Binds its two buttons at creation and reaches the splash through PanelManager by class, without
 * holding a pointer to it.
 */
#include "shell/LobbyScreen.h"

#include "platform/serialize/FieldVisitor.h"
#include "shell/PanelManager.h"
#include "shell/SplashScreen.h"

namespace Nomvale::UI::Lobby {

void LobbyScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("BackButton", BackButton);
    v("HomeButton", HomeButton);
}

void LobbyScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = BackButton.get()) b->onClick().Add(this, &LobbyScreen::OnBackButton);
    if (platform::Button* b = HomeButton.get()) b->onClick().Add(this, &LobbyScreen::OnHomeButton);
}

void LobbyScreen::OnBackButton() {}
// If the splash is already on top, ShowPanel shows it again without adding a second stack entry.
void LobbyScreen::OnHomeButton() { PanelManager::ShowPanel<Splash::SplashScreen>(true); }

}  // namespace Nomvale::UI::Lobby
