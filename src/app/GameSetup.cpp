#include "app/GameSetup.h"

#include "platform/AutomationDriver.h"
#include "platform/Engine.h"

namespace Nomvale {

void InstallGame(platform::Engine& engine) { (void)engine; }

void AddGameAutomation(platform::AutomationDriver& driver, platform::Engine& engine) {
    (void)driver;
    (void)engine;
}

}  // namespace Nomvale
