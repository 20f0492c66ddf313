#include "games/GamesComponents.h"

#include "games/GobbleSession.h"
#include "games/LIneMaker.h"
#include "games/Marble.h"
#include "platform/scene/ComponentRegistry.h"

namespace Nomvale {

void RegisterGamesComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<Games::GobbleSession>();
    registry.add<Games::Marble>();
    registry.add<LIneMaker>();
}

}  // namespace Nomvale
