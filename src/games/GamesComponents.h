#pragma once
// Registers the mini-games' components for scene files (GobbleSession, Marble, LIneMaker);
// call once before a scene that holds them is loaded.

namespace Nomvale {

void RegisterGamesComponents();

}  // namespace Nomvale
