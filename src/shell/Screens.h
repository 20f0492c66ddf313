#pragma once
// Screens that other screens lead to, declared for navigation by class
// (PanelManager::ShowPanel<T>) without including them: the home screen lives in shell/home/,
// above the story and settings folders that return to it; the food-group table is built
// with the collection screens. A declared class is the same panel class as the defined one.

namespace Nomvale::UI::Home {
class HomeScreen;
}  // namespace Nomvale::UI::Home

namespace Nomvale::UI::FoodMarbleInfo {
class FoodMarbleTableScreen;
}  // namespace Nomvale::UI::FoodMarbleInfo
