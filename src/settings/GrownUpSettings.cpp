/*
 * Answers each getter with a fresh lookup in the engine's settings store, through one helper for
 * whole numbers and one for strings. Nothing is cached here, so two calls may give different
 * answers if the store changes between them. A rejected number is logged, while an empty string is
 * replaced by its default silently.
 */
#include "settings/GrownUpSettings.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"

namespace Nomvale {
namespace {

// A whole number of years from the store, or the default (with a warning) when the stored
// value is not a whole number in [0, 9999].
int Years(std::string_view key, int defaultValue) {
    platform::Engine* engine = platform::Engine::currentOrNull();
    if (!engine) return defaultValue;
    const platform::SettingsStore& store = engine->settings();
    if (!store.HasKey(key)) return defaultValue;
    const float value = store.GetFloat(key, static_cast<float>(defaultValue));
    // Whole values from 0 to 9999 pass, which makes the cast below exact: 18 is returned as 18,
    // while 18.5, -1, 10000 and NaN all give the default.
    if (!std::isfinite(value) || value < 0 || value > 9999 || value != std::floor(value)) {
        platform::Log::Warning("Setting \"" + std::string(key) + "\" is not a whole number of years; using " +
                               std::to_string(defaultValue));
        return defaultValue;
    }
    return static_cast<int>(value);
}

std::string Address(std::string_view key, std::string_view defaultValue) {
    platform::Engine* engine = platform::Engine::currentOrNull();
    if (!engine) return std::string(defaultValue);
    std::string value = engine->settings().GetString(key, defaultValue);
    // A key stored with an empty value counts as unset, so callers do not get a blank address
    // unless the default itself is blank.
    return value.empty() ? std::string(defaultValue) : value;
}

}  // namespace

int GrownUpSettings::EarliestBirthYear() { return Years(kEarliestBirthYearKey, kDefaultEarliestBirthYear); }
int GrownUpSettings::AdultAge() { return Years(kAdultAgeKey, kDefaultAdultAge); }
std::string GrownUpSettings::PrivacyPolicyUrl() { return Address(kPrivacyPolicyUrlKey, kDefaultPrivacyPolicyUrl); }
std::string GrownUpSettings::ContactUrl() { return Address(kContactUrlKey, kDefaultContactUrl); }
std::string GrownUpSettings::MoreAppsUrl() { return Address(kMoreAppsUrlKey, kDefaultMoreAppsUrl); }

}  // namespace Nomvale
