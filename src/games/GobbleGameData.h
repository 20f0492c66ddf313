#pragma once
// A list of food marbles of one gobble game: the pool still to be dropped into the pond,
// or the marbles the hippos ate, in eating order. A new record is made for every game;
// the list may hold the same asset more than once.

#include <vector>

#include "story/content/MarbleAsset.h"

namespace Nomvale::Games {

struct GobbleGameData {
    std::vector<MarbleAsset> marbleAssets;
};

}  // namespace Nomvale::Games
