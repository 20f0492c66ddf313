/*
 * Adds the home screen to the global registry, then has HomeScreen publish its own callable
 * methods.
 */
#include "shell/home/HomeComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shell/home/HomeScreen.h"

namespace Nomvale::UI {

void RegisterHomeComponents() {
    platform::ComponentRegistry::global().add<Home::HomeScreen>();
    Home::HomeScreen::RegisterCallableMethods();
}

}  // namespace Nomvale::UI
