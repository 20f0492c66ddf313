#pragma once
// The full check of the shipped content, for `nomvale-author check` and the content test:
// everything ContentLoader checks for play, and also what needs the rest of content/:
//   - every localized-string reference names an existing table (strings/<Table>.csv) and
//     entry, with English text;
//   - every page's English timing file holds exactly one stop time per word of the page's
//     English text (split on spaces, as the read-along does);
//   - every marble of every page is the one its story's schedule lists at that position,
//     has a display name in the "Marbles" table, is a food of foods/catalogue.json and has
//     the catalogue's colour;
//   - every name in a schedule is a food of the catalogue;
//   - every string table under strings/ reads whole (one broken row empties its labels);
//   - every picture (.png, .jpg) opens as the game opens it, at most
//     AssetStore::kMaxPictureSide pixels a side.
// An empty result means nothing is missing.

#include <vector>

#include "platform/assets/AssetStore.h"
#include "story/content/ContentProblem.h"

namespace Nomvale {

class ContentCheck {
public:
    static std::vector<ContentProblem> Run(platform::AssetStore& store);
};

}  // namespace Nomvale
