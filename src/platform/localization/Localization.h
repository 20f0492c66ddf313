#pragma once
// The string localization system of the engine: the available locales, the selected
// locale with a change notification, string tables looked up by table and entry with a
// fallback, and a frame-spread load of the selected locale's tables. The game's
// localization service is a thin front over it. Main thread only.
//
// Locales: fixed by the options ("en", "fr" and the key locale "key" by default). The
// selected locale is kept in the settings store under "Locale" and restored at launch.
// At the first launch (nothing stored, or a stored code that is not available) it is
// chosen from the system's preferred locales, first preference first: the first one
// whose code, or else whose language, matches an available locale other than the key
// locale; with no match, the fallback locale "en". That choice is stored too. Selecting
// the key locale works but is not stored, so a launch never starts on raw keys.
//
// Fallback rule of every lookup (table, entry, locale):
//   1. the entry's string in that locale, if its cell is not empty;
//   2. else the entry's string in the fallback locale "en";
//   3. else the empty string.
// A missing table, a missing entry and each fallback taken write one warning per table,
// entry and locale for the whole run (not one per lookup).
//
// Tables: content/strings/<Table>.csv (see StringTable). A lookup reads its table on
// first use if the load has not brought it yet. A malformed file writes one error line
// "<file>:<line>: <problem>", and its table stays missing; the other tables are unharmed.
//
// Lifecycle: installed once into the engine by installLocalization() and owned by it;
// tables, locales and TableLoad results stay valid while the engine runs.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/PlatformConfig.h"
#include "platform/core/Event.h"
#include "platform/localization/Locale.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/StringTable.h"
#include "platform/localization/TableLoad.h"

namespace platform {

struct LocalizationOptions {
    // Available locales, in order. Must not be empty.
    std::vector<Locale> locales{
        {LocaleIdentifier("en"), "English"}, {LocaleIdentifier("fr"), "Français"}, {LocaleIdentifier("key"), "Key"}};
    std::string fallbackCode = "en";
    std::string keyCode = "key";
    // Folder of the <Table>.csv files; empty: "strings" in the engine's content folder.
    std::filesystem::path stringsFolder;
    // Settings-store key of the selected locale's code.
    std::string settingsKey = "Locale";
    // The system's preferred locales ("fr-CA", "en"), first preference first, used at the
    // first launch.
    std::vector<std::string> systemLocales;
};

class Engine;

class Localization : public EngineSystem {
public:
    Localization(Engine& engine, LocalizationOptions options);

    // The engine's localization system; throws std::logic_error when it is not installed.
    static Localization& of(Engine& engine);

    // Locales.
    std::span<const Locale> availableLocales() const { return locales_; }
    // The available locale with that identifier, or nullptr.
    const Locale* findLocale(const LocaleIdentifier& identifier) const;
    const Locale& selectedLocale() const { return locales_[selected_]; }
    // Selects an available locale (matched by identifier), stores it and raises
    // selectedLocaleChanged before returning. Selecting the locale already selected
    // changes and raises nothing. False, with a warning, for a locale that is not available.
    bool setSelectedLocale(const Locale& locale);
    // Raised with the newly selected locale.
    Event<const Locale&> selectedLocaleChanged;

    // Lookups by table collection name and entry key, with the fallback rule above.
    std::string getString(std::string_view tableName, std::string_view entryKey);
    std::string getString(std::string_view tableName, std::string_view entryKey, const LocaleIdentifier& locale);
    // The text of a localized-string reference in the selected locale ("" for an empty one).
    std::string resolve(const LocalizedString& string);
    // A table by collection name, read now if needed; nullptr if missing or malformed.
    const StringTable* table(std::string_view tableName);

    // Starts loading every table of the strings folder for the selected locale, one file
    // per frame from the next frame on. A request made while another is running shares it.
    TableLoad loadSelectedLocaleTables();

    // The locale a first launch selects (rule above).
    static const Locale& chooseStartupLocale(std::span<const Locale> available,
                                             std::span<const std::string> systemLocales,
                                             const LocaleIdentifier& fallback, const LocaleIdentifier& key);

    void beginFrame(Engine& engine) override;

private:
    void selectAtLaunch();
    bool isKeyLocale(const Locale& locale) const { return locale.identifier == key_; }
    void warnOnce(const std::string& text);

    Engine& engine_;
    std::vector<Locale> locales_;
    std::size_t selected_ = 0;
    LocaleIdentifier fallback_;
    LocaleIdentifier key_;
    std::filesystem::path folder_;
    std::string settingsKey_;
    std::vector<std::string> systemLocales_;

    std::map<std::string, std::unique_ptr<StringTable>, std::less<>> tables_;
    std::map<std::string, std::string, std::less<>> failed_;  // table name → why it is missing
    std::set<std::string, std::less<>> warned_;
    std::shared_ptr<TableLoad::State> pending_;
};

// Adds the localization system to the engine. A windowed run reads the system's preferred
// locales; a headless run assumes an English system, so runs are the same everywhere.
void installLocalization(Engine& engine, const PlatformConfig& config);

// Resolves a localized-string reference through the running engine's localization system
// ("" and one warning when none is installed).
std::string localize(const LocalizedString& string);

}  // namespace platform
