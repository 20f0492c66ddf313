#include "shell/ShellComponents.h"

#include "platform/ComponentRegistry.h"
#include "shell/DeviceBackManager.h"
#include "shell/PanelManager.h"
#include "shell/TickTimer.h"

namespace Nomvale::UI {

void RegisterShellComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<PanelManager>("PanelManager");
    registry.add<DeviceBackManager>("DeviceBackManager");
    registry.add<Utils::TickTimer>("TickTimer");
}

}  // namespace Nomvale::UI
