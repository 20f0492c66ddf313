/*
 * Answers whether voice clips may play, preferring the localization service and falling back on
 * the engine's selected locale.
 */
#include "audio/SpokenLanguage.h"

#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "settings/localization/LocalizationService.h"

namespace Nomvale {

bool LanguageCanBeVoiced() {
    if (const Localization::LocalizationService* service = Localization::LocalizationService::Get())
        return service->LanguageCanBeVoiced();
    // No service in the scene (tools, tests of the sound manager alone): ask the engine.
    platform::Engine* engine = platform::Engine::currentOrNull();
    // A missing engine and an engine without a localization system both give null here, and so
    // count as English.
    const platform::Localization* localization = engine ? engine->system<platform::Localization>() : nullptr;
    if (!localization) return true;
    const platform::LocaleIdentifier& selected = localization->selectedLocale().identifier;
    if (selected == platform::LocaleIdentifier("en")) return true;
    if (selected == platform::LocaleIdentifier("fr")) return false;
    // In this fallback a new language needs its own line above, or each voice request made under
    // it throws.
    throw std::invalid_argument("The game doesn't support this locale: " + selected.code());
}

}  // namespace Nomvale
