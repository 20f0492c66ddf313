#pragma once
// Wires the game into the engine: registers every component class of the game's
// subsystems for scene files, and adds the game's own automation queries.

namespace platform {
class AutomationDriver;
class Engine;
}  // namespace platform

namespace Nomvale {

void InstallGame(platform::Engine& engine);
void AddGameAutomation(platform::AutomationDriver& driver, platform::Engine& engine);

}  // namespace Nomvale
