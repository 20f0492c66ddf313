/*
 * Feeds CSV text to StringTable::parse and checks the strings that come back by entry and locale,
 * then the errors thrown for malformed text. Errors are checked for file, line and wording, first
 * one problem at a time and then several in one read. The last test reads the tables in the
 * content folder, so it can fail through a change to the content as well as to the reader.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/localization/StringTable.h"

namespace {
using namespace platform;

const LocaleIdentifier en("en"), fr("fr"), key("key");

TEST(StringTableTest, ReadsQuotedFieldsLineBreaksAndUtf8) {
    // The text mixes a byte-order mark, both kinds of line break, a blank line and a last row
    // without a line break. The literal is split before "ami" because the hex escape would
    // otherwise take in the "a" as another digit.
    const std::string csv =
        "\xEF\xBB\xBF"
        "entry,en,fr,key\r\n"
        "plain,Music,Musique,Music_Text\r\n"
        "\r\n"
        "comma,\"Hello, friend\",\"Salut, l\xE2\x80\x99"
        "ami\",Hello\n"
        "quotes,\"Say \"\"hi\"\"\",\"Dis \"\"salut\"\"\",Say\n"
        "twoLines,\"one\ntwo\",\"un\r\ndeux\",Two\n"
        "noFrench,Only English,,Only\n"
        "last,Last,Dernier,\"\"";
    const StringTable t = StringTable::parse("UI", csv, "UI.csv");
    EXPECT_EQ(t.name(), "UI");
    ASSERT_EQ(t.locales().size(), 3u);
    EXPECT_EQ(t.locales()[1], fr);
    // Entries keep the order of the file, and the blank line adds none.
    EXPECT_EQ(std::vector<std::string>(t.entryKeys().begin(), t.entryKeys().end()),
              (std::vector<std::string>{"plain", "comma", "quotes", "twoLines", "noFrench", "last"}));
    struct Case {
        const char* entry;
        // Rows that build a LocaleIdentifier in place are valid for the whole test, because brace
        // initialisation of an aggregate extends the temporary's life to that of the array.
        const LocaleIdentifier& locale;
        const char* text;  // nullptr: no string
    };
    // An empty cell counts as no string, quoted or not, as "noFrench" and "last" show. Line breaks
    // inside quotes come back as written, "\r\n" included, and locale codes match whatever their
    // case.
    const Case cases[] = {
        {"plain", fr, "Musique"},
        {"plain", key, "Music_Text"},
        {"comma", en, "Hello, friend"},
        {"comma", fr,
         "Salut, l\xE2\x80\x99"
         "ami"},
        {"quotes", en, "Say \"hi\""},
        {"twoLines", en, "one\ntwo"},
        {"twoLines", fr, "un\r\ndeux"},
        {"noFrench", fr, nullptr},
        {"last", key, nullptr},
        {"missing", en, nullptr},
        {"plain", LocaleIdentifier("de"), nullptr},
        {"plain", LocaleIdentifier("FR"), "Musique"},
    };
    for (const Case& c : cases) {
        const std::string* s = t.find(c.entry, c.locale);
        if (c.text) {
            ASSERT_NE(s, nullptr) << c.entry << " " << c.locale.code();
            EXPECT_EQ(*s, c.text) << c.entry << " " << c.locale.code();
        } else {
            EXPECT_EQ(s, nullptr) << c.entry << " " << c.locale.code();
        }
    }
}

TEST(StringTableTest, AMalformedFileNamesTheFileAndTheLine) {
    const std::string header = "entry,en,fr,key\n";
    struct Case {
        std::string csv;
        int line;
        const char* problem;
    };
    const Case cases[] = {
        {"", 1, "header"},
        {"key,en,fr\n", 1, "must start with \"entry\""},
        {"entry,en,en\n", 1, "repeats the locale"},
        {"entry,en,,key\n", 1, "no locale code"},
        {header + "a,A,B,a\nb,B,c\n", 3, "3 fields; the header has 4"},
        {header + "a,A,B,a,extra\n", 2, "5 fields"},
        {header + "a,\"A\nB,C,a\n", 2, "not closed"},
        {header + "a,A\"x,B,a\n", 2, "quote inside an unquoted field"},
        {header + "a,\"A\"x,B,a\n", 2, "after a closing quote"},
        {header + "a,A,B,a\na,A,B,a\n", 3, "\"a\" is already defined"},
        {header + ",A,B,a\n", 2, "no entry key"},
        {header + "a,A,B,a\nb,\xC3\x28,B,b\n", 3, "not valid UTF-8"},
        {header + "a,\xED\xA0\x80,B,a\n", 2, "not valid UTF-8"},  // an encoded surrogate
        // A quoted field over two lines moves the following lines down.
        {header + "a,\"one\ntwo\",B,a\nb,B\n", 4, "2 fields"},
        {header + "a,\"one\r\ntwo\",B,a\r\nb,B\r\n", 4, "2 fields"},
    };
    for (const Case& c : cases) {
        try {
            (void)StringTable::parse("UI", c.csv, "strings/UI.csv");
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted: " << c.csv;
        } catch (const StringTableError& e) {
            EXPECT_EQ(e.file(), "strings/UI.csv");
            EXPECT_EQ(e.line(), c.line) << c.csv;
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // the prefix.
            EXPECT_EQ(what.rfind("strings/UI.csv:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

// One read reports every broken row, each on its line.
TEST(StringTableTest, EveryBrokenRowIsReported) {
    try {
        (void)StringTable::parse("UI", "entry,en,fr,key\na,A,B,a\nb,B\na,A,B,a\n,A,B,c\n", "strings/UI.csv");
        ADD_FAILURE() << "accepted";
    } catch (const StringTableError& e) {
        // Parsing goes on after a bad row and joins the messages with line breaks, in file order.
        // line() gives the first of them, 3.
        EXPECT_EQ(std::string(e.what()),
                  "strings/UI.csv:3: the row has 2 fields; the header has 4 fields\n"
                  "strings/UI.csv:4: the entry \"a\" is already defined\n"
                  "strings/UI.csv:5: the row has no entry key");
        EXPECT_EQ(e.line(), 3);
    }
}

TEST(StringTableTest, EveryShippedTableReadsWithAllThreeLocales) {
    const std::filesystem::path folder = std::filesystem::path(NOMVALE_CONTENT_DIR) / "strings";
    int tables = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".csv") continue;
        ++tables;
        // A malformed table throws here, which fails the test as well.
        const StringTable t = StringTable::read(file.path());
        for (const std::string& entry : t.entryKeys())
            for (const LocaleIdentifier& locale : {en, fr, key})
                EXPECT_NE(t.find(entry, locale), nullptr)
                    << t.name() << "/" << entry << " has no " << locale.code() << " string";
    }
    // Without this check a folder with no tables would pass with nothing read.
    EXPECT_GT(tables, 0);
}

}  // namespace
