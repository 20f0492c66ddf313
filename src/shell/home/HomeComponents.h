#pragma once
// Registers the home screen for scene files, and its methods callable from authored event
// lists. Call once at start-up, before the scene is loaded.

namespace Nomvale::UI {

void RegisterHomeComponents();

}  // namespace Nomvale::UI
