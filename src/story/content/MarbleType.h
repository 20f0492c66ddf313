#pragma once
// The colour of a food marble. Each colour stands for one food group (see MarbleCategory.h).
// Stored as a 32-bit integer; content files write the member name.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/serialize/EnumNames.h"

namespace Nomvale {

enum class MarbleType : std::int32_t { Green = 0, Yellow = 1, Red = 2, Blue = 3, Purple = 4, Silver = 5 };

inline constexpr int kMarbleTypeCount = 6;

inline constexpr std::array<std::string_view, kMarbleTypeCount> kMarbleTypeNames = {"Green", "Yellow", "Red",
                                                                                    "Blue",  "Purple", "Silver"};

constexpr std::string_view ToString(MarbleType type) {
    const auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < kMarbleTypeCount ? kMarbleTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

// The member of that exact (case-sensitive) name, if any.
constexpr std::optional<MarbleType> ParseMarbleType(std::string_view name) {
    for (int i = 0; i < kMarbleTypeCount; ++i)
        if (kMarbleTypeNames[static_cast<std::size_t>(i)] == name) return static_cast<MarbleType>(i);
    return std::nullopt;
}

}  // namespace Nomvale

// Content files name the colours as kMarbleTypeNames does.
template <>
struct platform::EnumNames<Nomvale::MarbleType> {
    static constexpr auto& n = Nomvale::kMarbleTypeNames;
    static constexpr EnumEntry entries[] = {{n[0], 0}, {n[1], 1}, {n[2], 2}, {n[3], 3}, {n[4], 4}, {n[5], 5}};
};
