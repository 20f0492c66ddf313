#pragma once
// The game's single front to the engine's string localization (platform::Localization):
// which of the two languages is selected, switching between them, announcing a switch,
// and looking strings up by table and entry or by a readable key.
//
// Readable keys: every string table has, besides "en" and "fr", a locale with the code
// "key" whose string is the key game code asks by ("Vegetables", a marble's name). At
// creation the service loads the selected locale's tables (over the following frames)
// and caches key -> (table, entry); keys are compared ignoring the case of ASCII letters.
// Until that load completes, GetLocalizedStringByKey misses. The cache is built once; the
// keys do not depend on the language. An entry whose key is empty or repeats another
// (ignoring case) is left out of the cache with an error line; the rest is kept.
//
// Lifecycle: a scene component with one instance on the managers' object. Get() returns
// it from its creation on (nullptr before, and once it is destroyed). LanguageChanged is
// raised with the new locale's code ("fr") whenever the selected locale changes, through
// the engine's notification, so ChangeLanguage raises it once and an unavailable code
// raises nothing. Main thread only.
//
//   if (auto* loc = Localization::LocalizationService::Get())
//       title->setText(loc->GetLocalizedStringByKey("Vegetables"));

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/localization/Locale.h"
#include "platform/localization/TableLoad.h"
#include "platform/scene/Behaviour.h"
#include "settings/localization/Language.h"
#include "settings/localization/StringRef.h"

namespace platform {
class Localization;
}  // namespace platform

namespace Localization {

// Orders strings ignoring the case of ASCII letters (other bytes compare as they are).
struct IgnoreCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class LocalizationService : public platform::Behaviour {
public:
    static LocalizationService* Get() { return instance_.get(); }
    // Raised with the identifier code of the newly selected locale.
    static platform::Event<std::string> LanguageChanged;

    // The selected language. Throws std::invalid_argument("The game doesn't support this
    // locale: " + code) when the selected locale is neither "en" nor "fr".
    Language CurrentLanguage() const;
    // The selected locale's identifier code ("en", "fr", "key").
    std::string IdentifierCode() const;
    // Voice clips exist only in English. Throws as CurrentLanguage does.
    bool LanguageCanBeVoiced() const;

    // The string of a table entry in the selected language (the engine's fallback rule:
    // the English string, else "").
    std::string GetLocalizedString(std::string_view tableName, std::string_view localizationKey) const;
    // The string for a readable key; a key not in the cache gives the key itself and the
    // warning "Localization not found for <key>!".
    std::string GetLocalizedStringByKey(std::string_view key) const;
    // Selects every available locale whose identifier is languageIdentifier; an
    // unavailable one changes nothing.
    void ChangeLanguage(std::string_view languageIdentifier);

    // The readable-key cache (for tests).
    const std::map<std::string, StringRef, IgnoreCaseLess>& Cache() const { return _cacheByKeyEntry; }
    bool CacheBuilt() const { return cacheBuilt_; }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    platform::Localization* Platform() const;
    std::string GetKey(std::string_view tableName, std::string_view localizationKey) const;
    platform::Routine BuildCache();
    void FillCache(const platform::TableLoad& load);
    void OnLocaleChanged(const platform::Locale& locale);

    static platform::Ref<LocalizationService> instance_;
    std::map<std::string, StringRef, IgnoreCaseLess> _cacheByKeyEntry;
    bool cacheBuilt_ = false;
    platform::TableLoad load_;                      // the table request while the cache is being built
    platform::Localization* subscribed_ = nullptr;  // the engine's system, which outlives the scene
};

}  // namespace Localization
