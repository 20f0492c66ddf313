#include "games/GamesComponents.h"

#include "games/LIneMaker.h"
#include "platform/scene/ComponentRegistry.h"

namespace Nomvale {

void RegisterGamesComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<LIneMaker>();
}

}  // namespace Nomvale
