#include "shell/ShellComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shell/CameraManager.h"
#include "shell/DeviceBackManager.h"
#include "shell/GameOverScreen.h"
#include "shell/HomeScreen.h"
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

void RegisterShellComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<PanelManager>("PanelManager");
    registry.add<DeviceBackManager>("DeviceBackManager");
    registry.add<Utils::TickTimer>("TickTimer");
    registry.add<Utils::PreLoader>("PreLoader");
    registry.add<CameraManager>("CameraManager");
    registry.add<Splash::SplashScreen>("SplashScreen");
    registry.add<Splash::SplashAnimation>("SplashAnimation");
    registry.add<TermsAndCondition::TnDScreen>("TnDScreen");
    registry.add<Home::HomeScreen>("HomeScreen");
    registry.add<Login::LoginScreen>("LoginScreen");
    registry.add<Lobby::LobbyScreen>("LobbyScreen");
    registry.add<InApp::InAppScreen>("InAppScreen");
    registry.add<GamePlay::GameOverScreen>("GameOverScreen");
    Home::HomeScreen::RegisterCallableMethods();
}

}  // namespace Nomvale::UI
