#pragma once
// Which language the game speaks in: voice clips exist only in English. The sound manager
// asks here, in this one place, until the game's localization service answers it
// (LocalizationService.Get->CurrentLanguage / LanguageCanBeVoiced).

namespace Nomvale {

// True when the selected locale is English ("en"), false for French ("fr"); English when
// the engine has no localization system. Throws std::invalid_argument("The game doesn't
// support this locale: " + code) for any other selected locale.
bool LanguageCanBeVoiced();

}  // namespace Nomvale
