#pragma once
// Registers the component classes of the food marble collection for scene files
// (MarbleInfoCard, FoodMarbleInfoScreen, FoodMarbleTableScreen) and their methods callable
// from authored event lists: "FoodMarbleTableScreen.SelectCategary" (the group is the
// name of the call's argument object, a MarbleCategory member name such as "Fruit") and
// "FoodMarbleInfoScreen.CheckAllMarble". Call once at start-up, before the scene is loaded.

namespace Nomvale {

void RegisterCollectionComponents();

}  // namespace Nomvale
