#pragma once
// Which language the game speaks in: voice clips exist only in English. The sound manager
// asks here, in this one place; the answer is the localization service's
// (Localization::LocalizationService::Get()->LanguageCanBeVoiced()), or the engine's
// selected locale when no service exists.

namespace Nomvale {

// True when the selected locale is English ("en"), false for French ("fr"); English when
// there is neither a service nor an engine localization system. Throws
// std::invalid_argument("The game doesn't support this locale: " + code) for any other
// selected locale.
bool LanguageCanBeVoiced();

}  // namespace Nomvale
