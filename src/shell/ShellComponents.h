#pragma once
// Registers the app shell's component classes for scene files: PanelManager,
// DeviceBackManager, TickTimer. Call once at start-up, before the scene is loaded.
// Panel itself is abstract; each screen registers its own class.

namespace Nomvale::UI {

void RegisterShellComponents();

}  // namespace Nomvale::UI
