// The localization service over small string tables of its own: the readable-key cache
// (case-insensitive, built once the tables are loaded), misses, language changes and
// their announcement, and the locale the game cannot be played in.

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "audio/SpokenLanguage.h"
#include "platform/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "settings/localization/LocalizationService.h"

namespace {

namespace fs = std::filesystem;
using Localization::Language;
using Localization::LocalizationService;

// Each test runs the service against CSV tables written to a temporary folder, which the engine
// uses as its content folder. SetUp writes two tables and starts the engine but does not create
// the service, so a test can add a table before calling Start() or LoadCache(). Language
// announcements are collected in one list from before the service exists, so an unexpected one at
// start-up would show up in the comparisons too.
class LocalizationServiceTest : public nvtest::EngineTest {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("nomvale-locservice-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "strings");
        // The first column names the entry and the others hold one locale each. The last, key, is
        // a locale as well, and its text is the readable key that lookups go by.
        Write("FoodGroups",
              "entry,en,fr,key\n"
              "Vegetables,Vegetables,Légumes,Vegetables\n"
              "Protein,Protein,Protéines,Protein\n");
        Write("Marbles",
              "entry,en,fr,key\n"
              "broccoli,Broccoli,Brocoli,broccoli\n"
              "pea,Peas,Petits pois,pea\n");
        platform::EngineOptions o = testOptions();
        o.dataDir = root / "data";
        o.contentDir = root;
        createEngine(o);
        platform::LocalizationOptions lo;
        lo.systemLocales = {"en-GB"};
        engine->addSystem(std::make_unique<platform::Localization>(*engine, std::move(lo)));
        engine->scene().awaken();
        LocalizationService::LanguageChanged.Add(this, [this](const std::string& code) { raised.push_back(code); });
    }
    // The handler captures this fixture, so it goes first. The folder is deleted last because the
    // engine's data folder lies inside it.
    void TearDown() override {
        LocalizationService::LanguageChanged.Remove(this);
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    void Write(const std::string& table, const std::string& csv) {
        // The temporary stream closes at the end of the statement, so the table is complete on
        // disk before anything reads it.
        std::ofstream(root / "strings" / (table + ".csv"), std::ios::binary) << csv;
    }
    // Creates the service, which asks for the tables of the strings folder as it is now.
    void Start() { service = &engine->scene().createObject("Managers").addComponent<LocalizationService>(); }
    // Starts the service and runs frames until its key cache is built (one table a frame).
    void LoadCache() {
        Start();
        // The limit of ten frames turns a cache that never gets built into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 10 && !service->CacheBuilt(); ++i) engine->step();
        ASSERT_TRUE(service->CacheBuilt());
    }

    fs::path root;
    // Owned by the scene object it was added to; null until Start().
    LocalizationService* service = nullptr;
    std::vector<std::string> raised;
};

TEST_F(LocalizationServiceTest, KeysAreFoundInAnyLetterCaseOnceTheTablesAreLoaded) {
    Start();
    EXPECT_EQ(LocalizationService::Get(), service);
    // Before the load completes every key misses and comes back as it was asked.
    EXPECT_EQ(service->GetLocalizedStringByKey("Vegetables"), "Vegetables");
    EXPECT_TRUE(platform::Log::Contains("Localization not found for Vegetables!", platform::LogLevel::Warning));

    // Waits here instead of calling LoadCache(), which would create a second service.
    for (int i = 0; i < 10 && !service->CacheBuilt(); ++i) engine->step();
    service->ChangeLanguage("fr");
    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case& c : {Case{"Vegetables", "Légumes"}, Case{"vegetables", "Légumes"}, Case{"VEGETABLES", "Légumes"},
                          Case{"Broccoli", "Brocoli"}, Case{"PROTEIN", "Protéines"}, Case{"pea", "Petits pois"}})
        EXPECT_EQ(service->GetLocalizedStringByKey(c.key), c.text) << c.key;
    // This lookup goes by table and entry name, not by readable key.
    EXPECT_EQ(service->GetLocalizedString("Marbles", "pea"), "Petits pois");

    platform::Log::ClearCaptured();
    EXPECT_EQ(service->GetLocalizedStringByKey("Spinach"), "Spinach");
    EXPECT_TRUE(platform::Log::Contains("Localization not found for Spinach!", platform::LogLevel::Warning));
}

TEST_F(LocalizationServiceTest, ChangingLanguageAnnouncesItOnceAndAnUnavailableCodeChangesNothing) {
    LoadCache();
    ASSERT_EQ(service->CurrentLanguage(), Language::English);
    EXPECT_TRUE(service->LanguageCanBeVoiced());
    EXPECT_TRUE(Nomvale::LanguageCanBeVoiced());

    service->ChangeLanguage("fr");
    EXPECT_EQ(raised, std::vector<std::string>{"fr"});
    EXPECT_EQ(service->CurrentLanguage(), Language::French);
    EXPECT_EQ(service->IdentifierCode(), "fr");
    EXPECT_FALSE(service->LanguageCanBeVoiced());
    EXPECT_FALSE(Nomvale::LanguageCanBeVoiced());  // the sound manager asks the service

    // One code without a column, an empty one and the language already selected: none may add an
    // announcement.
    for (const char* code : {"de", "", "fr"}) service->ChangeLanguage(code);
    EXPECT_EQ(raised, std::vector<std::string>{"fr"});
    EXPECT_EQ(service->CurrentLanguage(), Language::French);

    service->ChangeLanguage("EN");  // locale codes compare ignoring case
    EXPECT_EQ(raised, (std::vector<std::string>{"fr", "en"}));
    EXPECT_EQ(service->CurrentLanguage(), Language::English);
}

TEST_F(LocalizationServiceTest, TheKeyLocaleIsNotALanguageOfTheGame) {
    LoadCache();
    service->ChangeLanguage("key");
    // The switch itself succeeds and is announced like any other; only asking which language it
    // is, or whether it can be voiced, throws.
    EXPECT_EQ(raised, std::vector<std::string>{"key"});
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and the list would not compile.
    for (auto ask : {+[](const LocalizationService& s) { (void)s.CurrentLanguage(); },
                     +[](const LocalizationService& s) { (void)s.LanguageCanBeVoiced(); },
                     +[](const LocalizationService&) { (void)Nomvale::LanguageCanBeVoiced(); }}) {
        try {
            ask(*service);
            // Reached only when nothing was thrown. It is not fatal, so the remaining questions
            // are still asked.
            ADD_FAILURE() << "the key locale was taken for a language";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "The game doesn't support this locale: key");
        }
    }
    // Lookups still work: the key locale shows the readable keys.
    EXPECT_EQ(service->GetLocalizedStringByKey("broccoli"), "broccoli");
}

TEST_F(LocalizationServiceTest, AnEntryWithARepeatedOrEmptyKeyIsLeftOutAndTheRestIsKept) {
    // Has to be written before LoadCache(), since the service asks for the tables present when it
    // is created. PEA and pea count as the same key because case is ignored.
    Write("Clashes",
          "entry,en,fr,key\n"
          "first,Green peas,Pois verts,PEA\n"  // clashes with Marbles/pea, which loads later
          "blank,,,\n"
          "last,Leek,Poireau,Leek\n");
    LoadCache();
    EXPECT_EQ(service->GetLocalizedStringByKey("pea"), "Green peas");  // the first entry of a key wins
    EXPECT_EQ(service->GetLocalizedStringByKey("leek"), "Leek");
    EXPECT_EQ(service->GetLocalizedStringByKey("Vegetables"), "Vegetables");
    // Seven entries are read: two from FoodGroups, two from Marbles and three from Clashes. The
    // blank one and Marbles/pea are dropped, which leaves vegetables, protein, broccoli, pea and
    // leek.
    EXPECT_EQ(service->Cache().size(), 5u);
    EXPECT_TRUE(platform::Log::Contains("Clashes/blank has no readable key", platform::LogLevel::Error));
    EXPECT_TRUE(platform::Log::Contains("Marbles/pea is already used by Clashes/first", platform::LogLevel::Error));
}

}  // namespace
