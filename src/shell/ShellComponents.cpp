/*
 * Adds twelve component classes, managers and screens alike, to the one global component registry;
 * no component is created here.
 */
#include "shell/ShellComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shell/CameraManager.h"
#include "shell/DeviceBackManager.h"
#include "shell/GameOverScreen.h"
#include "shell/InAppScreen.h"
#include "shell/LobbyScreen.h"
#include "shell/LoginScreen.h"
#include "shell/PanelManager.h"
#include "shell/PreLoader.h"
#include "shell/SplashAnimation.h"
#include "shell/SplashScreen.h"
#include "shell/TickTimer.h"
#include "shell/TnDScreen.h"

namespace Nomvale::UI {

// The classes are passed as template arguments, so a new shell component needs its header included
// above and an add line of its own here. Panel has no line because it is abstract.
void RegisterShellComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<PanelManager>();
    registry.add<DeviceBackManager>();
    registry.add<Utils::TickTimer>();
    registry.add<Utils::PreLoader>();
    registry.add<CameraManager>();
    registry.add<Splash::SplashScreen>();
    registry.add<Splash::SplashAnimation>();
    registry.add<TermsAndCondition::TnDScreen>();
    registry.add<Login::LoginScreen>();
    registry.add<Lobby::LobbyScreen>();
    registry.add<InApp::InAppScreen>();
    registry.add<GamePlay::GameOverScreen>();
}

}  // namespace Nomvale::UI
