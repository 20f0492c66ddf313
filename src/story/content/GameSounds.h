#pragma once
// The mini-game whose opening voice-over the sound manager plays.

#include <cstdint>

namespace Nomvale {

enum class GameSounds : std::int32_t { GobbleSession = 0, MyPlateLearning = 1, BalancedMeal = 2 };

}  // namespace Nomvale
