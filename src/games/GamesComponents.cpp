/*
 * Adds the seven component types of the mini-games to the global component registry in one call; a
 * type missing from this list is not registered here, so a new mini-game component needs its own
 * line.
 */
#include "games/GamesComponents.h"

#include "games/GobbleSession.h"
#include "games/InvertedImageMask.h"
#include "games/LIneMaker.h"
#include "games/Marble.h"
#include "games/MarbleMovement.h"
#include "games/MyPlateLearning.h"
#include "games/PlateHolder.h"
#include "platform/scene/ComponentRegistry.h"

namespace Nomvale {

void RegisterGamesComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<Games::GobbleSession>();
    registry.add<Games::Marble>();
    registry.add<LIneMaker>();
    registry.add<Games::MarbleMovement>();
    registry.add<Games::PlateHolder>();
    registry.add<Games::InvertedImageMask>();
    registry.add<Games::MyPlateLearning>();
}

}  // namespace Nomvale
