/*
 * Runs the localization system inside an engine over string tables written to a temporary folder.
 * The tests cover lookups with their fallbacks and warnings, selecting a locale, the choice made
 * at startup and the loading of all tables over frames. Calling launch() again within a test
 * stands for a restart: the engine and the Localization are created anew while content and
 * settings stay on disk, so each launch works with the reference it has just returned.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"

namespace {
using namespace platform;
namespace fs = std::filesystem;

// An engine over a small content folder of string tables, with settings on disk so that
// a second launch sees what the first stored.
class LocalizationTest : public nvtest::EngineTest {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, and the removal clears anything an earlier run with the same id left behind.
        root = fs::temp_directory_path() / ("nomvale-loc-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content" / "strings");
        // The gaps are deliberate: "englishOnly" lacks French and "nothing" lacks every language,
        // which gives the fallback tests one entry for each step down.
        write("Greetings",
              "entry,en,fr,key\n"
              "hello,Hello,Bonjour,Hello\n"
              "englishOnly,Only English,,EnglishOnly\n"
              "nothing,,,\n");
        write("Colours", "entry,en,fr,key\nred,Red,Rouge,Red\n");
    }
    void TearDown() override {
        // The engine's data and content directories lie under root, so the base teardown comes
        // before the folder is deleted.
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    void write(const std::string& table, const std::string& csv) {
        // Binary mode keeps line breaks exactly as given. The stream is a temporary, so the file
        // is closed by the end of the statement and complete before an engine reads it.
        std::ofstream(root / "content" / "strings" / (table + ".csv"), std::ios::binary) << csv;
    }
    // (Re)launches the engine; systemLocales as the device reports them.
    Localization& launch(std::vector<std::string> systemLocales = {"en-US"}) {
        EngineOptions o = testOptions();
        // The locale has to reach the data folder, or a second launch would find nothing stored.
        o.volatileSettings = false;
        o.dataDir = root / "data";
        o.contentDir = root / "content";
        createEngine(o);
        LocalizationOptions lo;
        lo.systemLocales = std::move(systemLocales);
        Localization& l = engine->addSystem(std::make_unique<Localization>(*engine, std::move(lo)));
        engine->scene().awaken();
        return l;
    }
    // The code must be one of the available locales, as the result is dereferenced at once.
    const Locale& locale(Localization& l, const char* code) { return *l.findLocale(LocaleIdentifier(code)); }

    fs::path root;
};

TEST_F(LocalizationTest, LookupsFallBackToEnglishThenToEmptyAndWarnOncePerEntry) {
    Localization& l = launch({"fr-FR"});
    ASSERT_EQ(l.selectedLocale().code(), "fr");
    struct Case {
        const char* table;
        const char* entry;
        const char* locale;  // nullptr: the selected one
        const char* text;
        const char* warning;  // nullptr: none
    };
    // A lookup tries the wanted locale, then "en", then gives an empty string. The warning names
    // the locale that was asked for, so "nothing" warns separately for "fr" and for "en". A table
    // name with path parts is refused as a name and not reported as a table that was not found.
    const Case cases[] = {
        {"Greetings", "hello", nullptr, "Bonjour", nullptr},
        {"Greetings", "hello", "en", "Hello", nullptr},
        {"Greetings", "hello", "key", "Hello", nullptr},
        {"Greetings", "englishOnly", nullptr, "Only English",
         "Greetings/englishOnly has no \"fr\" string; using the \"en\" one"},
        {"Greetings", "nothing", nullptr, "", "Greetings/nothing has no \"fr\" string"},
        {"Greetings", "nothing", "en", "", "Greetings/nothing has no \"en\" string"},
        {"Greetings", "missing", nullptr, "", "No entry \"missing\" in string table \"Greetings\""},
        {"Nowhere", "hello", nullptr, "", "String table \"Nowhere\" not found"},
        {"../content/strings/Greetings", "hello", nullptr, "", "is not a string table name"},
    };
    for (const Case& c : cases) {
        // Every row is looked up twice: the text must be the same both times, while the count of
        // one below shows that the second lookup adds no warning.
        for (int twice = 0; twice < 2; ++twice) {
            const std::string text =
                c.locale ? l.getString(c.table, c.entry, LocaleIdentifier(c.locale)) : l.getString(c.table, c.entry);
            EXPECT_EQ(text, c.text) << c.table << "/" << c.entry;
        }
        if (c.warning) {
            EXPECT_EQ(Log::Count(c.warning), 1u) << c.warning;
        }
    }
    EXPECT_EQ(l.resolve({"Colours", "red"}), "Rouge");
    EXPECT_EQ(l.resolve({}), "");
    EXPECT_EQ(localize({"Greetings", "hello"}), "Bonjour");
}

TEST_F(LocalizationTest, SelectingALocaleNotifiesOnceAndLookupsFollowIt) {
    Localization& l = launch({"en-GB"});
    std::vector<std::string> heard;
    // The lambda holds `heard` by reference, so it has to be removed before the test returns.
    // `this` is the key that Remove uses to find it.
    l.selectedLocaleChanged.Add(this, [&](const Locale& changed) { heard.push_back(changed.code()); });
    const LocalizedString red{"Colours", "red"};
    EXPECT_EQ(l.resolve(red), "Red");

    EXPECT_TRUE(l.setSelectedLocale(locale(l, "fr")));
    EXPECT_EQ(heard, std::vector<std::string>{"fr"});
    EXPECT_EQ(l.selectedLocale().code(), "fr");
    EXPECT_EQ(l.resolve(red), "Rouge");

    // True means that the wanted locale is in force, even when nothing had to change.
    EXPECT_TRUE(l.setSelectedLocale(locale(l, "fr")));  // already selected: no news
    const Locale german{LocaleIdentifier("de"), "Deutsch"};
    // A locale that is not available is refused: the selection stays on "fr" and nobody is
    // notified.
    EXPECT_FALSE(l.setSelectedLocale(german));
    EXPECT_EQ(heard, std::vector<std::string>{"fr"});
    EXPECT_EQ(l.selectedLocale().code(), "fr");

    EXPECT_TRUE(l.setSelectedLocale(locale(l, "key")));
    EXPECT_EQ(l.resolve(red), "Red");
    EXPECT_EQ(heard, (std::vector<std::string>{"fr", "key"}));
    l.selectedLocaleChanged.Remove(this);
}

TEST_F(LocalizationTest, TheSelectedLocaleIsKeptBetweenLaunches) {
    // First launch on a French device: French, and stored.
    EXPECT_EQ(launch({"fr-FR", "en-US"}).selectedLocale().code(), "fr");
    EXPECT_EQ(engine->settings().GetString("Locale"), "fr");
    // Later launches keep it whatever the device says.
    Localization& second = launch({"en-US"});
    EXPECT_EQ(second.selectedLocale().code(), "fr");
    second.setSelectedLocale(locale(second, "en"));
    // The device asks for French, so "en" can only come from the stored choice.
    EXPECT_EQ(launch({"fr-FR"}).selectedLocale().code(), "en");
    // The key locale is not stored: the next launch starts on the last real language.
    Localization& fourth = launch({"fr-FR"});
    fourth.setSelectedLocale(locale(fourth, "key"));
    EXPECT_EQ(launch({"fr-FR"}).selectedLocale().code(), "en");
    // A stored code that is no longer available counts as a first launch.
    engine->settings().SetString("Locale", "de");
    EXPECT_EQ(launch({"fr-CA"}).selectedLocale().code(), "fr");
    EXPECT_TRUE(Log::Contains("The saved locale \"de\" is not available", LogLevel::Warning));
}

TEST(LocalizationStartupTest, TheFirstLaunchFollowsTheSystemsPreferences) {
    const LocalizationOptions defaults;
    const LocaleIdentifier en("en"), key("key");
    struct Case {
        std::vector<std::string> system;
        const char* chosen;
    };
    // Region, separator and letter case do not matter: "fr-FR", "fr_CA" and "FR" all lead to "fr".
    // The device's list is tried in order, so {"de-DE", "fr-BE"} passes over German and takes
    // French, and "en" is used when nothing matches.
    const Case cases[] =
        {
            {{}, "en"},        {{"fr-FR"}, "fr"}, {{"fr_CA"}, "fr"},          {{"FR"}, "fr"},
            {{"en-US"}, "en"}, {{"de-DE"}, "en"}, {{"de-DE", "fr-BE"}, "fr"}, {{"en-GB", "fr-FR"}, "en"},
            {{"key"}, "en"},  // never starts on raw keys
        };
    for (const Case& c : cases) {
        const Locale& chosen = Localization::chooseStartupLocale(defaults.locales, c.system, en, key);
        EXPECT_EQ(chosen.code(), c.chosen) << (c.system.empty() ? "(none)" : c.system.front());
    }
}

TEST_F(LocalizationTest, TheTableLoadCompletesOnALaterFrameAndSkipsAMalformedTable) {
    write("Broken", "entry,en,fr,key\nok,Ok,Ok,ok\nbad,Bad\n");
    Localization& l = launch();
    const StringTable* colours = l.table("Colours");  // read on demand before the load
    ASSERT_NE(colours, nullptr);

    engine->step();
    const std::uint64_t requested = engine->time().frameCount();
    TableLoad load = l.loadSelectedLocaleTables();
    EXPECT_FALSE(load.isDone());
    EXPECT_TRUE(load.tables().empty());
    EXPECT_EQ(load.locale(), LocaleIdentifier("en"));
    TableLoad again = l.loadSelectedLocaleTables();  // shares the running request

    std::uint64_t doneAt = 0;
    // The limit of ten frames makes a load that never completes fail at the check below instead of
    // hanging the test.
    for (int frame = 0; frame < 10 && !load.isDone(); ++frame) {
        engine->step();
        if (load.isDone()) doneAt = engine->time().frameCount();
    }
    ASSERT_TRUE(load.isDone());
    EXPECT_GT(doneAt, requested);
    EXPECT_TRUE(again.isDone());

    std::vector<std::string> names;
    for (const StringTable* t : load.tables()) names.push_back(t->name());
    // "Colours" comes first although its file was written after "Greetings", so the order is not
    // that of creation. "Broken" is left out whole, including its well-formed row "ok".
    EXPECT_EQ(names, (std::vector<std::string>{"Colours", "Greetings"}));
    EXPECT_EQ(load.tables().front(), colours);  // the same table, not read twice
    ASSERT_EQ(load.errors().size(), 1u);
    EXPECT_NE(load.errors().front().find("Broken.csv:3: the row has 2 fields"), std::string::npos)
        << load.errors().front();
    EXPECT_TRUE(Log::Contains("Broken.csv:3:", LogLevel::Error));
    EXPECT_EQ(l.getString("Broken", "ok"), "");  // the malformed table stays missing
}

TEST_F(LocalizationTest, ALoadOfAnEmptyFolderStillCompletesOnTheNextFrame) {
    fs::remove_all(root / "content" / "strings");
    fs::create_directories(root / "content" / "strings");
    Localization& l = launch();
    TableLoad load = l.loadSelectedLocaleTables();
    // Even with nothing to read, the load does not complete inside the call, so a caller can rely
    // on the same sequence whether or not there are tables.
    EXPECT_FALSE(load.isDone());
    engine->step();
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.tables().empty());
    EXPECT_TRUE(load.errors().empty());
}

}  // namespace
