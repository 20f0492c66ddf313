#pragma once
// The plate game's checklist for the food marble info screen: three parallel lists, one
// entry per marble on the plate (its picture, whether it was placed, its spoken name).
// Plain value; the picture names give the cards' names (FoodMarbleInfoScreen::ShowCheckList).

#include <vector>

#include "platform/assets/AudioClip.h"
#include "platform/assets/Sprite.h"

namespace Nomvale::UI::FoodMarbleInfo {

struct marbleCheckListData {
    std::vector<bool> isChecked;
    std::vector<const platform::Sprite*> sprites;
    std::vector<const platform::AudioClip*> clips;
};

}  // namespace Nomvale::UI::FoodMarbleInfo
