#pragma once
// The authoring half of `nomvale-author check` (the game's own half, app/GameContentCheck,
// loads the scenes, string tables and pictures): everything ContentLoader checks for
// play, and also what needs the rest of content/:
//   - every localized-string reference names an existing table (strings/<Table>.csv) and
//     entry, with English text;
//   - every page's English timing file holds exactly one stop time per word of the page's
//     English text (split on spaces, as the read-along does);
//   - every marble of every page is the one its story's schedule lists at that position,
//     has a display name in the "Marbles" table, is a food of foods/catalogue.json and has
//     the catalogue's colour;
//   - every name in a schedule is a food of the catalogue.
// An empty result means nothing is missing.

#include <vector>

#include "platform/assets/AssetStore.h"
#include "story/content/ContentProblem.h"
#include "story/content/ContentSet.h"

namespace Nomvale {

class ContentCheck {
public:
    // Loads the records, then checks them.
    static std::vector<ContentProblem> Run(platform::AssetStore& store);
    // Checks records already loaded from `store` after GameContentCheck, appending to
    // `problems`; the string references that check reports are left to it.
    static void Run(platform::AssetStore& store, const ContentSet& set, std::vector<ContentProblem>& problems);
};

}  // namespace Nomvale
