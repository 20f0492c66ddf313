#pragma once
// The content of one game page (story page g, its gobble session and its plate game):
// narration, the two mini-game openings, and the page's 18 marbles. marbleAssets is laid
// out as six groups of three consecutive marbles of one colour, in the colour order of the
// story's schedule; entries 12..14 are the group that may hold the treats "smoothie" and
// "icecream".
//
// marbleSprites, foodSprites and marblesSound are the authoring inputs of SetData, index-
// aligned with the page's MarbleSchedlue; the game reads only marbleAssets.

#include <array>
#include <span>
#include <vector>

#include "platform/assets/AudioClip.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Random.h"
#include "story/content/MarbleAsset.h"
#include "story/content/MarbleSchedlue.h"
#include "story/content/MarbleType.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

class GameSoundData {
public:
    const platform::AudioClip* storyVocal = nullptr;
    const platform::AudioClip* gobbleSessionClip = nullptr;
    std::vector<const platform::AudioClip*> marbleSessionClip;  // one or two; entry 1 follows entry 0
    std::vector<const platform::Sprite*> marbleSprites;
    std::vector<const platform::Sprite*> foodSprites;
    std::vector<const platform::AudioClip*> marblesSound;
    std::vector<MarbleAsset> marbleAssets;

    // Copies made of the marble in slot k of group g, in group order (sums to 16).
    static constexpr std::array<int, 18> kCopyCounts = {2, 1, 1, 2, 1, 0, 1, 1, 0, 2, 1, 1, 1, 1, 0, 1, 0, 0};
    static constexpr int kPlayMarbleCount = 16;

    // Rebuilds marbleAssets: one asset per entry of marblesSound, taking the clip, the two
    // pictures and the schedule's MarbleInfo at the same index. marbleTypes is not used.
    // Returns false, logs an error and leaves marbleAssets as it was when marbleSprites,
    // foodSprites or the schedule are shorter than marblesSound.
    bool SetData(std::span<const MarbleType> marbleTypes, const MarbleSchedlue& marbleSchedlue);

    // The 16 indexes into marbleAssets of one play: per group of three, the marbles in a
    // random order with kCopyCounts copies each, groups in order; never both treats.
    // Needs 18 marbleAssets; with fewer it logs an error and returns an empty list.
    std::vector<int> GiveRandomIndexes(platform::Random& random = platform::Random::shared()) const;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
