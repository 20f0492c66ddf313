/*
 * Makes the collection components known to the global component registry and publishes two of
 * their methods under string names. An event list reaches those methods by that text, so renaming
 * a string breaks the events that use it.
 */
#include "collection/CollectionComponents.h"

#include "collection/FoodMarbleInfoScreen.h"
#include "collection/FoodMarbleTableScreen.h"
#include "collection/MarbleInfoCard.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"

namespace Nomvale {

void RegisterCollectionComponents() {
    using namespace UI::FoodMarbleInfo;
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<MarbleInfoCard>();
    registry.add<FoodMarbleInfoScreen>();
    registry.add<FoodMarbleTableScreen>();
    // Goes through a lambda because SelectCategary takes a group name while the call delivers an
    // object. The static_cast has no runtime check, so the component must be a
    // FoodMarbleTableScreen.
    platform::CallableMethods::add("FoodMarbleTableScreen.SelectCategary",
                                   [](platform::Component& c, platform::GameObject* group) {
                                       if (!group) {
                                           platform::Log::Warning("FoodMarbleTableScreen.SelectCategary needs a group");
                                           return;
                                       }
                                       static_cast<FoodMarbleTableScreen&>(c).SelectCategary(group->name());
                                   });
    platform::CallableMethods::add<FoodMarbleInfoScreen>("FoodMarbleInfoScreen.CheckAllMarble",
                                                         &FoodMarbleInfoScreen::CheckAllMarble);
}

}  // namespace Nomvale
