/*
 * Checks which clip the balanced-meal sound data hands back: a fixed clip for each food colour, a
 * random praise clip for silver, and null when its lists are empty.
 */
#include <gtest/gtest.h>

#include "story/content/BalancedMealSoundData.h"

namespace NomvaleTest {
namespace {

using Nomvale::MarbleType;

TEST(BalancedMealSoundData, FoodGroupClipByColourAndPraiseForSilver) {
    // The clips stay blank because they are told apart by address alone.
    platform::AudioClip grain, fruit, vegetable, protien, dairy, praise1, praise2;
    Nomvale::BalancedMealSoundData data;
    data.grain = &grain;
    data.fruit = &fruit;
    data.vegetable = &vegetable;
    data.protien = &protien;
    data.dairy = &dairy;
    data.corretVo = {&praise1, &praise2};
    const std::pair<MarbleType, const platform::AudioClip*> table[] = {{MarbleType::Green, &vegetable},
                                                                       {MarbleType::Yellow, &grain},
                                                                       {MarbleType::Red, &fruit},
                                                                       {MarbleType::Blue, &protien},
                                                                       {MarbleType::Purple, &dairy}};
    for (const auto& [type, clip] : table) EXPECT_EQ(data.GetCorrectVoFoodGroup(type), clip) << Nomvale::ToString(type);

    bool saw1 = false, saw2 = false;
    // A fixed seed makes the draws repeatable. Over 200 draws from two clips both must turn up, so
    // a choice stuck on one of them fails.
    platform::Random random(3);
    for (int i = 0; i < 200; ++i) {
        const platform::AudioClip* silver = data.GetCorrectVoFoodGroup(MarbleType::Silver, random);
        ASSERT_TRUE(silver == &praise1 || silver == &praise2);
        saw1 = saw1 || silver == &praise1;
        saw2 = saw2 || silver == &praise2;
    }
    EXPECT_TRUE(saw1 && saw2);
}

// A default-constructed object has empty lists and no clips set. Random picks, silver included,
// must then return null instead of indexing into an empty list.
TEST(BalancedMealSoundData, EmptyListsGiveNoClip) {
    const Nomvale::BalancedMealSoundData data;
    EXPECT_EQ(data.GetRandomIntroVO(), nullptr);
    EXPECT_EQ(data.GetRandomCorrectVO(), nullptr);
    EXPECT_EQ(data.GetRandomIncorrectVO(), nullptr);
    EXPECT_EQ(data.GetCorrectVoFoodGroup(MarbleType::Silver), nullptr);
}

}  // namespace
}  // namespace NomvaleTest
