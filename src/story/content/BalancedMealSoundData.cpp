/*
 * Picks one voice-over clip per call. The three random selectors share pick, and the food-group
 * selector maps a colour to its fixed clip. No choice is remembered, so a random clip can come
 * twice in a row.
 */
#include "story/content/BalancedMealSoundData.h"

namespace Nomvale {
namespace {

const platform::AudioClip* pick(const std::vector<const platform::AudioClip*>& clips, platform::Random& random) {
    if (clips.empty()) return nullptr;
    // The index relies on range leaving out its upper bound: three clips must give 0, 1 or 2.
    return clips[static_cast<std::size_t>(random.range(0, static_cast<int>(clips.size())))];
}

}  // namespace

const platform::AudioClip* BalancedMealSoundData::GetRandomIntroVO(platform::Random& random) const {
    return pick(introVo, random);
}

const platform::AudioClip* BalancedMealSoundData::GetRandomCorrectVO(platform::Random& random) const {
    return pick(corretVo, random);
}

const platform::AudioClip* BalancedMealSoundData::GetRandomIncorrectVO(platform::Random& random) const {
    return pick(incorretVo, random);
}

const platform::AudioClip* BalancedMealSoundData::GetCorrectVoFoodGroup(MarbleType type,
                                                                        platform::Random& random) const {
    // A colour whose clip is not set returns nullptr; it does not fall back to a random one.
    switch (type) {
        case MarbleType::Green:
            return vegetable;
        case MarbleType::Yellow:
            return grain;
        case MarbleType::Red:
            return fruit;
        case MarbleType::Blue:
            return protien;
        case MarbleType::Purple:
            return dairy;
        case MarbleType::Silver:
            break;
    }
    return GetRandomCorrectVO(random);
}

}  // namespace Nomvale
