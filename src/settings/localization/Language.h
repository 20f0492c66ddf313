#pragma once
// The two languages the game is played in.

namespace Localization {

enum class Language { English = 0, French = 1 };

}  // namespace Localization
