/*
 * Picks the locale to run in, reads string tables from CSV files and answers text lookups with a
 * fallback. Lookups go from localize() or resolve() through getString() to table(), which caches
 * what it reads and remembers the names that failed. A full load is queued by
 * loadSelectedLocaleTables() and worked off by beginFrame() through the same table(), so both
 * paths share those two maps. The selection is an index into locales_, which does not change after
 * construction.
 */
#include "platform/localization/Localization.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// The system's preferred locales as codes ("fr-CA"), first preference first.
std::vector<std::string> systemPreferredLocales() {
    std::vector<std::string> codes;
    // SDL hands over one allocated block that the caller must release with SDL_free. Null means
    // SDL could not tell the locales.
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> list(SDL_GetPreferredLocales(), &SDL_free);
    if (!list) return codes;
    for (const SDL_Locale* l = list.get(); l->language; ++l) {
        std::string code = l->language;
        if (l->country) code += std::string("-") + l->country;
        codes.push_back(std::move(code));
    }
    return codes;
}

// Table names come from content and scene files: keep them inside the strings folder.
bool isPlainTableName(std::string_view name) {
    // Refusing a leading dot and both slashes stops names such as "../save" or "sub/menu"; a NUL
    // could cut the path short when it reaches the system.
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

Localization::Localization(Engine& engine, LocalizationOptions options)
    : engine_(engine),
      locales_(std::move(options.locales)),
      fallback_(options.fallbackCode),
      key_(options.keyCode),
      folder_(options.stringsFolder.empty() ? engine.assets().contentRoot() / "strings" : options.stringsFolder),
      settingsKey_(std::move(options.settingsKey)),
      systemLocales_(std::move(options.systemLocales)) {
    // selectedLocale() indexes locales_ without a check, so an empty list has to stop here, before
    // the selection.
    if (locales_.empty()) throw std::invalid_argument("the localization system needs at least one locale");
    selectAtLaunch();
}

Localization& Localization::of(Engine& engine) {
    if (Localization* l = engine.system<Localization>()) return *l;
    throw std::logic_error("the localization system is not installed");
}

// Returns a reference into `available`, which selectAtLaunch() turns into an index, so it must not
// point to a copy. With en, fr and key available and the system list "de-DE", "fr-CA", the first
// matches nothing and the second matches fr by language.
const Locale& Localization::chooseStartupLocale(std::span<const Locale> available,
                                                std::span<const std::string> systemLocales,
                                                const LocaleIdentifier& fallback, const LocaleIdentifier& key) {
    auto displayed = [&](const Locale& l) { return !(l.identifier == key); };
    // Both tests run for one system locale before the next is looked at, so an earlier language
    // match beats a later exact one: "fr-CA", "en" selects fr.
    for (const std::string& code : systemLocales) {
        const LocaleIdentifier wanted(code);
        for (const Locale& l : available)
            if (displayed(l) && l.identifier == wanted) return l;
        const LocaleIdentifier language(wanted.language());
        for (const Locale& l : available)
            if (displayed(l) && LocaleIdentifier(l.identifier.language()) == language) return l;
    }
    // If the fallback is not in the list, the first locale other than the key is taken, and the
    // key locale only when there is nothing else.
    for (const Locale& l : available)
        if (l.identifier == fallback) return l;
    const auto first = std::ranges::find_if(available, displayed);
    return first != available.end() ? *first : available.front();
}

void Localization::selectAtLaunch() {
    SettingsStore& settings = engine_.settings();
    const std::string saved = settings.GetString(settingsKey_);
    if (!saved.empty()) {
        const Locale* l = findLocale(LocaleIdentifier(saved));
        // A stored key code is passed over like an unknown one and replaced by a fresh choice.
        if (l && !isKeyLocale(*l)) {
            selected_ = static_cast<std::size_t>(l - locales_.data());
            return;
        }
        Log::Warning("The saved locale \"" + saved + "\" is not available; choosing one from the system");
    }
    const Locale& chosen = chooseStartupLocale(locales_, systemLocales_, fallback_, key_);
    selected_ = static_cast<std::size_t>(&chosen - locales_.data());
    if (!isKeyLocale(chosen)) settings.SetString(settingsKey_, chosen.code());
    Log::Info("Locale chosen at first launch: " + chosen.code());
}

const Locale* Localization::findLocale(const LocaleIdentifier& identifier) const {
    const auto it = std::ranges::find_if(locales_, [&](const Locale& l) { return l.identifier == identifier; });
    return it == locales_.end() ? nullptr : &*it;
}

bool Localization::setSelectedLocale(const Locale& locale) {
    const Locale* l = findLocale(locale.identifier);
    if (!l) {
        Log::Warning("The locale \"" + locale.code() + "\" is not available");
        return false;
    }
    const auto index = static_cast<std::size_t>(l - locales_.data());
    if (index == selected_) return true;
    // The index and the stored code are updated before the event, so a handler that looks up text
    // already gets the new locale.
    selected_ = index;
    if (!isKeyLocale(*l)) engine_.settings().SetString(settingsKey_, l->code());
    selectedLocaleChanged.Raise(*l);
    return true;
}

void Localization::warnOnce(const std::string& text) {
    if (warned_.insert(text).second) Log::Warning(text);
}

// Answers from tables_ or failed_ first, so a name is tried on disk at most once; a file added
// later does not revive a name that has failed.
const StringTable* Localization::table(std::string_view tableName) {
    if (const auto it = tables_.find(tableName); it != tables_.end()) return it->second.get();
    if (failed_.find(tableName) != failed_.end()) return nullptr;
    const std::string name(tableName);
    if (!isPlainTableName(name)) {
        failed_.emplace(name, "\"" + name + "\" is not a string table name");
        warnOnce("\"" + name + "\" is not a string table name");
        return nullptr;
    }
    const fs::path file = folder_ / (name + ".csv");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        const std::string why = "String table \"" + name + "\" not found (" + file.string() + ")";
        failed_.emplace(name, why);
        warnOnce(why);
        return nullptr;
    }
    try {
        auto loaded = std::make_unique<StringTable>(StringTable::read(file));
        const StringTable* t = loaded.get();
        tables_.emplace(name, std::move(loaded));
        return t;
    } catch (const StringTableError& e) {
        // Keeping the message lets beginFrame() add it to a load's errors even if a lookup met the
        // bad file earlier.
        failed_.emplace(name, e.what());
        Log::Error(e.what());
        return nullptr;
    }
}

std::string Localization::getString(std::string_view tableName, std::string_view entryKey) {
    return getString(tableName, entryKey, selectedLocale().identifier);
}

std::string Localization::getString(std::string_view tableName, std::string_view entryKey,
                                    const LocaleIdentifier& locale) {
    const StringTable* t = table(tableName);
    if (!t) return {};
    const std::string where = std::string(tableName) + "/" + std::string(entryKey);
    // find() returns nullptr both for an unknown entry and for an empty cell; testing the entry
    // first gives each its own warning.
    if (!t->hasEntry(entryKey)) {
        warnOnce("No entry \"" + std::string(entryKey) + "\" in string table \"" + std::string(tableName) + "\"");
        return {};
    }
    if (const std::string* s = t->find(entryKey, locale)) return *s;
    // For the fallback locale itself a second search would repeat the one that failed. With an
    // empty fr cell and "Play" under en, a request for fr returns "Play".
    if (!(locale == fallback_))
        if (const std::string* s = t->find(entryKey, fallback_)) {
            warnOnce(where + " has no \"" + locale.code() + "\" string; using the \"" + fallback_.code() + "\" one");
            return *s;
        }
    warnOnce(where + " has no \"" + locale.code() + "\" string");
    return {};
}

std::string Localization::resolve(const LocalizedString& string) {
    if (string.empty()) return {};
    return getString(string.tableName, string.entryKey);
}

TableLoad Localization::loadSelectedLocaleTables() {
    // A shared request keeps the locale and frame of the first call, even if the selection has
    // changed since.
    if (pending_) return TableLoad(pending_);
    auto state = std::make_shared<TableLoad::State>();
    state->locale = selectedLocale().identifier;
    state->requestFrame = engine_.time().frameCount();
    std::error_code ec;
    if (fs::is_directory(folder_, ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec))
            if (e.is_regular_file(ec) && e.path().extension() == ".csv")
                state->pending.push_back(e.path().stem().string());
        // Directory order is unspecified; sorting makes the load order repeatable.
        std::ranges::sort(state->pending);
    } else {
        // The pending list stays empty here, so the request still finishes, with this error, in a
        // later beginFrame().
        const std::string why = "String tables folder not found: " + folder_.string();
        state->errors.push_back(why);
        Log::Error(why);
    }
    pending_ = state;
    return TableLoad(std::move(state));
}

// Reads at most one table per call and does nothing in the frame of the request. With three files
// asked for in frame 10, frames 11, 12 and 13 read one each and the last also sets done; with no
// files, frame 11 does.
void Localization::beginFrame(Engine& engine) {
    if (!pending_ || engine.time().frameCount() <= pending_->requestFrame) return;
    TableLoad::State& s = *pending_;
    if (!s.pending.empty()) {
        const std::string name = std::move(s.pending.front());
        s.pending.erase(s.pending.begin());
        if (const StringTable* t = table(name)) {
            s.tables.push_back(t);
        } else if (const auto why = failed_.find(name); why != failed_.end()) {
            s.errors.push_back(why->second);
        }
    }
    if (s.pending.empty()) {
        s.done = true;
        // `s` refers into the shared state, which this may destroy when no handle is left, so
        // nothing may use it afterwards.
        pending_.reset();
    }
}

void installLocalization(Engine& engine, const PlatformConfig& config) {
    if (engine.system<Localization>()) {
        Log::Warning("The localization system is already installed");
        return;
    }
    LocalizationOptions options;
    // Left empty in a headless run, the list matches nothing, and the fallback is selected unless
    // a usable locale is stored.
    if (!config.headless) options.systemLocales = systemPreferredLocales();
    // The constructor already uses the engine's assets and settings, so both must be ready by now.
    engine.addSystem(std::make_unique<Localization>(engine, std::move(options)));
}

std::string localize(const LocalizedString& string) {
    Engine* engine = Engine::currentOrNull();
    Localization* l = engine ? engine->system<Localization>() : nullptr;
    if (!l) {
        static bool warned = false;
        if (!std::exchange(warned, true)) Log::Warning("Localized text asked for without a localization system");
        return {};
    }
    return l->resolve(string);
}

}  // namespace platform
