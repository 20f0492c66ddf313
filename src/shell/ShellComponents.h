#pragma once
// Registers the app shell's component classes for scene files: PanelManager,
// DeviceBackManager, TickTimer, PreLoader, CameraManager and the shell's screens (splash,
// terms, login, lobby, in-app, game over; the home screen registers with the home folder,
// RegisterHomeComponents). Call once at start-up, before the scene is loaded.
// Panel itself is abstract; each screen registers its own class.

namespace Nomvale::UI {

void RegisterShellComponents();

}  // namespace Nomvale::UI
