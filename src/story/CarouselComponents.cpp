/*
 * Enters StorySelectionScreen, CardsForTable and swipe in the global component registry, each
 * under an explicit string that does not carry the type's C++ namespace.
 */
#include "story/CarouselComponents.h"

#include "platform/ComponentRegistry.h"
#include "story/CardsForTable.h"
#include "story/StorySelectionScreen.h"
#include "story/swipe.h"

namespace Nomvale {

void RegisterCarouselComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<UI::StorySelectionScreen>("StorySelectionScreen");
    registry.add<UI::Story::CardsForTable>("CardsForTable");
    registry.add<UI::swipe>("swipe");
}

}  // namespace Nomvale
