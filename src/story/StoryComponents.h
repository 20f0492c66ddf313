#pragma once
// Makes the story manager and the story page behaviours known to scene files; call once
// at start-up, before the game scene is loaded.

namespace Nomvale {

void RegisterStoryComponents();

}  // namespace Nomvale
