#pragma once
// The food group a marble belongs to, and its one-to-one correspondence with the marble
// colour: Green vegetables, Yellow grains, Red fruit, Blue protein, Purple dairy, Silver
// desserts. FoodInfoSoundData.foodGroupData is indexed by this value.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "story/content/MarbleType.h"

namespace Nomvale {

enum class MarbleCategory : std::int32_t { Protein = 0, Vegetable = 1, Fruit = 2, Grain = 3, Dessert = 4, Dairy = 5 };

inline constexpr int kMarbleCategoryCount = 6;

inline constexpr std::array<std::string_view, kMarbleCategoryCount> kMarbleCategoryNames = {
    "Protein", "Vegetable", "Fruit", "Grain", "Dessert", "Dairy"};

constexpr std::string_view ToString(MarbleCategory category) {
    const auto i = static_cast<std::int32_t>(category);
    return i >= 0 && i < kMarbleCategoryCount ? kMarbleCategoryNames[static_cast<std::size_t>(i)] : std::string_view{};
}

// The member of that exact (case-sensitive) name, if any.
constexpr std::optional<MarbleCategory> ParseMarbleCategory(std::string_view name) {
    for (int i = 0; i < kMarbleCategoryCount; ++i)
        if (kMarbleCategoryNames[static_cast<std::size_t>(i)] == name) return static_cast<MarbleCategory>(i);
    return std::nullopt;
}

constexpr MarbleType MarbleTypeOf(MarbleCategory category) {
    switch (category) {
        case MarbleCategory::Protein:
            return MarbleType::Blue;
        case MarbleCategory::Vegetable:
            return MarbleType::Green;
        case MarbleCategory::Fruit:
            return MarbleType::Red;
        case MarbleCategory::Grain:
            return MarbleType::Yellow;
        case MarbleCategory::Dessert:
            return MarbleType::Silver;
        case MarbleCategory::Dairy:
            return MarbleType::Purple;
    }
    return MarbleType::Silver;
}

constexpr MarbleCategory MarbleCategoryOf(MarbleType type) {
    switch (type) {
        case MarbleType::Green:
            return MarbleCategory::Vegetable;
        case MarbleType::Yellow:
            return MarbleCategory::Grain;
        case MarbleType::Red:
            return MarbleCategory::Fruit;
        case MarbleType::Blue:
            return MarbleCategory::Protein;
        case MarbleType::Purple:
            return MarbleCategory::Dairy;
        case MarbleType::Silver:
            return MarbleCategory::Dessert;
    }
    return MarbleCategory::Dessert;
}

}  // namespace Nomvale
