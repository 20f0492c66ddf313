/*
 * Wraps the engine's localization system for the game: it reports and changes the selected
 * language, looks up strings, and passes locale changes on through a static event. On creation it
 * publishes itself as the shared instance, starts a routine that loads the string tables, and
 * subscribes to locale changes. When the load is done, the routine fills a cache from readable
 * keys to table and entry names, which GetLocalizedStringByKey uses. Until then a lookup by
 * readable key finds nothing and returns the key itself.
 */
#include "settings/localization/LocalizationService.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/localization/StringTable.h"

namespace Localization {
namespace {

// Code of a special locale whose strings are not translations but the readable keys that GetKey
// fetches.
constexpr std::string_view kKeyLocaleCode = "key";

// Folds the ASCII letters a to z only; other bytes, such as those of accented letters in UTF-8,
// are left alone.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Compares byte by byte after folding, so "Play" and "PLAY" are each not less than the other and
// count as one key in an ordered container. The unsigned casts give bytes above 127 the same order
// whether or not plain char is signed.
bool IgnoreCaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(Fold(x)) < static_cast<unsigned char>(Fold(y));
    });
}

platform::Ref<LocalizationService> LocalizationService::instance_;
platform::Event<std::string> LocalizationService::LanguageChanged;

platform::Localization* LocalizationService::Platform() const { return engine().system<platform::Localization>(); }

void LocalizationService::OnCreated() {
    Behaviour::OnCreated();
    // Set before the check below, so the instance is registered even when the engine has no
    // localization system.
    instance_ = this;
    platform::Localization* localization = Platform();
    if (!localization) {
        platform::Log::Error("LocalizationService: the engine has no localization system; strings stay empty");
        return;
    }
    StartRoutine(BuildCache());
    localization->selectedLocaleChanged.Add(this, &LocalizationService::OnLocaleChanged);
    // Remembered so that OnDestroyed unsubscribes from the very object subscribed to here, without
    // asking the engine again. It stays null if no subscription was made.
    subscribed_ = localization;
}

void LocalizationService::OnDestroyed() {
    Behaviour::OnDestroyed();
    if (subscribed_) subscribed_->selectedLocaleChanged.Remove(this, &LocalizationService::OnLocaleChanged);
    subscribed_ = nullptr;
}

std::string LocalizationService::IdentifierCode() const {
    const platform::Localization* localization = Platform();
    // The "en" fallback makes CurrentLanguage report English when there is no localization system.
    return localization ? localization->selectedLocale().code() : std::string("en");
}

Language LocalizationService::CurrentLanguage() const {
    const std::string code = IdentifierCode();
    const platform::LocaleIdentifier selected(code);
    if (selected == platform::LocaleIdentifier("en")) return Language::English;
    if (selected == platform::LocaleIdentifier("fr")) return Language::French;
    // Reached for any locale matching neither identifier. LanguageCanBeVoiced does not catch this,
    // so its callers can receive the exception too.
    throw std::invalid_argument("The game doesn't support this locale: " + code);
}

bool LocalizationService::LanguageCanBeVoiced() const { return CurrentLanguage() == Language::English; }

std::string LocalizationService::GetLocalizedString(std::string_view tableName,
                                                    std::string_view localizationKey) const {
    platform::Localization* localization = Platform();
    return localization ? localization->getString(tableName, localizationKey) : std::string();
}

// The cache holds only table and entry names, and the text is fetched at each call. A change of
// language therefore shows in the next lookup without rebuilding the cache.
std::string LocalizationService::GetLocalizedStringByKey(std::string_view key) const {
    if (const auto it = _cacheByKeyEntry.find(key); it != _cacheByKeyEntry.end())
        return GetLocalizedString(it->second.TableName, it->second.EntryKey);
    platform::Log::Warning("Localization not found for " + std::string(key) + "!");
    return std::string(key);
}

// An identifier that matches no available locale leaves the selection as it was, and nothing is
// logged.
void LocalizationService::ChangeLanguage(std::string_view languageIdentifier) {
    platform::Localization* localization = Platform();
    if (!localization) return;
    const platform::LocaleIdentifier wanted(languageIdentifier);
    // Every match is selected, as the walk does not stop at the first one.
    for (const platform::Locale& locale : localization->availableLocales())
        if (locale.identifier == wanted) localization->setSelectedLocale(locale);
}

// Finds the locale coded "key" and reads the entry in it, whatever language is selected: an entry
// whose text there is "Play" yields "Play". A localization system must exist, which OnCreated
// checks before it starts BuildCache.
std::string LocalizationService::GetKey(std::string_view tableName, std::string_view localizationKey) const {
    platform::Localization& localization = *Platform();
    for (const platform::Locale& locale : localization.availableLocales())
        if (locale.code() == kKeyLocaleCode)
            return localization.getString(tableName, localizationKey, locale.identifier);
    throw std::runtime_error("no available locale has the code \"key\"");
}

platform::Routine LocalizationService::BuildCache() {
    // The request is a member and the wait captures only `this`: a closure holding a
    // shared handle inside a co_await expression is destroyed twice by GCC 12.
    load_ = Platform()->loadSelectedLocaleTables();
    // Suspends the routine until the tables are loaded; FillCache must not run earlier, as it
    // walks those tables.
    co_await platform::WaitUntil([this] { return load_.isDone(); });
    FillCache(load_);
    // Replaced by an empty request once the cache is filled, so this member no longer holds on to
    // the finished load.
    load_ = platform::TableLoad();
}

void LocalizationService::FillCache(const platform::TableLoad& load) {
    // GetKey throws when no locale is coded "key". That happens at the first entry, before
    // anything is cached, so the log gets one error instead of one for each entry.
    try {
        for (const platform::StringTable* table : load.tables()) {
            for (const std::string& entry : table->entryKeys()) {
                std::string key = GetKey(table->name(), entry);
                if (key.empty()) {
                    platform::Log::Error("LocalizationService: " + table->name() + "/" + entry +
                                         " has no readable key; it is left out of the key cache");
                    continue;
                }
                // try_emplace keeps an existing entry, so the first use of a readable key wins. On
                // a clash `it` points to that earlier entry, which lets the message name both.
                const auto [it, added] = _cacheByKeyEntry.try_emplace(std::move(key), StringRef{table->name(), entry});
                if (!added)
                    platform::Log::Error("LocalizationService: the readable key \"" + it->first + "\" of " +
                                         table->name() + "/" + entry + " is already used by " + it->second.TableName +
                                         "/" + it->second.EntryKey + "; the later entry is left out of the key cache");
            }
        }
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("LocalizationService: the key cache stays empty: ") + e.what());
    }
    // Set after a caught exception as well, so it means that filling has finished, not that it
    // succeeded.
    cacheBuilt_ = true;
}

void LocalizationService::OnLocaleChanged(const platform::Locale& locale) {
    // Subscribers receive only the locale's code, such as "fr", and not the platform's Locale
    // object.
    if (LanguageChanged.HasSubscribers()) LanguageChanged.Raise(locale.code());
}

}  // namespace Localization
