/*
 * Builds a page's marbles from parallel authoring lists and draws the marbles of one play from
 * them. SetData joins clips, pictures and schedule entries by index into marbleAssets;
 * GiveRandomIndexes later returns positions in that list, relying on its layout of consecutive
 * groups of three.
 */
#include "story/content/GameSoundData.h"

#include <string>

#include "platform/core/Log.h"
#include "story/content/StringUtils.h"

namespace Nomvale {
namespace {

bool isTreat(const std::string& lowerName) { return lowerName == "smoothie" || lowerName == "icecream"; }

}  // namespace

bool GameSoundData::SetData(std::span<const MarbleType> /*marbleTypes*/, const MarbleSchedlue& marbleSchedlue) {
    const std::size_t count = marblesSound.size();
    // Longer lists pass and their surplus is ignored. An empty marblesSound also passes and leaves
    // marbleAssets empty.
    if (marbleSprites.size() < count || foodSprites.size() < count || marbleSchedlue.marbles.size() < count) {
        platform::Log::Error(
            "SetData: " + std::to_string(count) + " voice clips but " + std::to_string(marbleSprites.size()) +
            " marble pictures, " + std::to_string(foodSprites.size()) + " food icons and " +
            std::to_string(marbleSchedlue.marbles.size()) + " scheduled marbles; marbles left as they were");
        return false;
    }
    std::vector<MarbleAsset> assets;
    assets.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        assets.push_back({marblesSound[i], marbleSprites[i], foodSprites[i], marbleSchedlue.marbles[i]});
    marbleAssets = std::move(assets);
    return true;
}

std::vector<int> GameSoundData::GiveRandomIndexes(platform::Random& random) const {
    constexpr int kGroups = 6, kSlots = 3, kTreatGroupStart = 12;
    if (marbleAssets.size() < kCopyCounts.size()) {
        platform::Log::Error("GiveRandomIndexes: the page has " + std::to_string(marbleAssets.size()) +
                             " marbles, needs " + std::to_string(kCopyCounts.size()));
        return {};
    }
    auto lowerName = [this](int index) {
        return Utils::ToLower(marbleAssets[static_cast<std::size_t>(index)].marbleInfo.name);
    };

    // Every slot removes one candidate, even a slot with no copies, so when group g begins its
    // three marbles are at the front.
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(kCopyCounts.size()); ++i) candidates.push_back(i);

    // Exactly two treats means the third marble of the group set substitute, so the -1 is never
    // used as an index below.
    int treats = 0;
    int substitute = -1;
    for (int i = kTreatGroupStart; i < kTreatGroupStart + kSlots; ++i) {
        if (isTreat(lowerName(i)))
            ++treats;
        else
            substitute = i;
    }

    std::vector<int> result;
    result.reserve(kPlayMarbleCount);
    for (int g = 0; g < kGroups; ++g) {
        for (int k = 0; k < kSlots; ++k) {
            // After k picks the first 3 - k candidates are what is left of the group, and r
            // chooses among them. With counts 2, 1, 1 and picks 1, 2, 0, group 0 yields 1, 1, 2,
            // 0.
            int r = random.range(0, kSlots - k);
            const int slot = kSlots * g + k;
            const int copies = kCopyCounts[static_cast<std::size_t>(slot)];
            if (copies > 0)
                result.insert(result.end(), static_cast<std::size_t>(copies), candidates[static_cast<std::size_t>(r)]);
            else
                r = 0;
            candidates.erase(candidates.begin() + r);
        }
    }

    // The groups before this one give 4 + 3 + 2 + 4 = 13 entries, so its two marbles are at 13 and
    // 14. Changing kCopyCounts moves these positions.
    if (treats == 2) {
        const std::string at13 = lowerName(result[13]);
        const std::string at14 = lowerName(result[14]);
        if ((at13 == "smoothie" && at14 == "icecream") || (at14 == "smoothie" && at13 == "icecream"))
            result[14] = substitute;
    }

    for (std::size_t i = 0; i < result.size(); ++i)
        platform::Log::Info("Res1 : " + std::to_string(i + 1) + ". " +
                            marbleAssets[static_cast<std::size_t>(result[i])].marbleInfo.name);
    return result;
}

}  // namespace Nomvale
