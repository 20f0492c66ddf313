#include "story/carousel/CarouselComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "story/carousel/CardsForTable.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/carousel/swipe.h"

namespace Nomvale {

void RegisterCarouselComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<UI::StorySelectionScreen>();
    registry.add<UI::Story::CardsForTable>();
    registry.add<UI::swipe>();
}

}  // namespace Nomvale
