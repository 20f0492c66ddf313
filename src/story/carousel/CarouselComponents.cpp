/*
 * Enters the carousel's component types in the global registry, and two SwipeControl methods in
 * the table of callable methods, so that scene data can refer to them.
 */
#include "story/carousel/CarouselComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "story/carousel/CardsForTable.h"
#include "story/carousel/ScrollFishEye.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/carousel/SwipeControl.h"
#include "story/carousel/swipe.h"

namespace Nomvale {

void RegisterCarouselComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<UI::StorySelectionScreen>();
    registry.add<UI::Story::CardsForTable>();
    registry.add<UI::swipe>();
    registry.add<UI::ScrollFishEye>();
    registry.add<UI::SwipeControl>();
    // These strings are the names by which persistent calls stored in a scene find the methods;
    // they must stay the same even if the methods are renamed.
    platform::CallableMethods::add<UI::SwipeControl>("SwipeControl.NextItem", &UI::SwipeControl::NextItem);
    platform::CallableMethods::add<UI::SwipeControl>("SwipeControl.PreviousItem", &UI::SwipeControl::PreviousItem);
}

}  // namespace Nomvale
