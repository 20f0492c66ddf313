#pragma once
// Wires the game into the engine, in this order at start-up:
//   InstallGame        before the scene is loaded: registers every component class of the
//                      game's subsystems for scene files and reads the content records
//                      (content/records/), which then live as long as the engine;
//   LoadGameScene      loads the scene with the game's checks;
//   StartGame          after the scene is awake, before the first frame: hands the
//                      content to the managers that play it (the sound manager);
//   AddGameAutomation  when a script drives the run: the game's own queries.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/serialize/FileProblem.h"

namespace platform {
class AutomationDriver;
class Engine;
}  // namespace platform

namespace Nomvale {

// Declares every setting the game keeps (sound, narration, language, the grown-up pages'
// values) to the engine's settings store, before anything reads them: other keys in the
// settings file are dropped, bad values fall back to their defaults.
void DeclareGameSettings(platform::Engine& engine);
// Registers every component class of the game's subsystems for scene files (InstallGame
// does it first; tools that only read scene files call it alone).
void RegisterGameComponents();
// False, with `error` naming every file and field at fault, when the content cannot be
// used (the records, or a string table that is broken or has an empty cell): the game
// must not start then.
bool InstallGame(platform::Engine& engine, std::string& error);
// Loads a scene file (a content path) into the engine's scene with the game's components,
// checking besides what the loader checks that every localized label names an entry of a
// table that reads. `alone`: the file holds one object (a screen or a template), loaded
// as the only object of a scene. False when there were problems, appended to `problems`;
// `files` receives every content file the load read.
bool LoadGameScene(platform::Engine& engine, const std::filesystem::path& file,
                   std::vector<platform::FileProblem>& problems, std::set<std::string>* files = nullptr,
                   bool alone = false);
void StartGame(platform::Engine& engine);

// `stack`: the panel classes of the navigation stack, bottom first, space-separated
// (empty when the stack is); the `state` query's sound settings, language, audio sources,
// opened addresses, and where the story stands (storyNO, pageNO, collectedMarble and the
// mini-games' counters).
void AddGameAutomation(platform::AutomationDriver& driver, platform::Engine& engine);

}  // namespace Nomvale
