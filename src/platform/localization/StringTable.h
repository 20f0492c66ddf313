#pragma once
// One string table: a collection name (the file name without ".csv") and entries known by
// their entry key, each with one string per locale column. Read from content/strings/
// <Table>.csv, UTF-8 CSV whose header is "entry" followed by locale codes
// ("entry,en,fr,key"), one row per entry. An empty cell means the locale has no string
// for that entry. Tables are immutable once read.
//
// A malformed file is a StringTableError listing every problem with the file and the
// 1-based line: broken CSV quoting or UTF-8, a header that does not start with "entry" or
// repeats a locale, a row whose field count differs from the header's, an empty or
// repeated entry key.

#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization/Locale.h"
#include "platform/serialize/FileProblem.h"

namespace platform {

class DataReader;
struct CsvRecord;

class StringTableError : public std::runtime_error {
public:
    // The message holds one "<file>:<line>: <what is wrong>" line per problem.
    explicit StringTableError(std::vector<FileProblem> problems)
        : std::runtime_error(describeProblems(problems)), problems_(std::move(problems)) {}
    // The file and line of the first problem.
    const std::string& file() const { return problems_.front().file; }
    int line() const { return problems_.front().line; }
    const std::vector<FileProblem>& problems() const { return problems_; }

private:
    std::vector<FileProblem> problems_;
};

class StringTable {
public:
    // Parses CSV text; `file` names it in errors. Throws StringTableError.
    static StringTable parse(std::string name, std::string_view csv, const std::string& file);
    // Reads and parses a file; the table is named after the file. Throws StringTableError
    // (line 0 when the file cannot be read).
    static StringTable read(const std::filesystem::path& file);

    const std::string& name() const { return name_; }
    // Locale identifiers of the columns, in header order.
    std::span<const LocaleIdentifier> locales() const { return locales_; }
    // Entry keys in file order.
    std::span<const std::string> entryKeys() const { return keys_; }
    bool hasEntry(std::string_view entryKey) const { return index_.find(entryKey) != index_.end(); }
    // The entry's string in `locale`, or nullptr when the table has no such entry, no such
    // locale column, or an empty cell there.
    const std::string* find(std::string_view entryKey, const LocaleIdentifier& locale) const;
    // The 1-based line of the entry's row, 0 for an unknown entry.
    int line(std::string_view entryKey) const;

private:
    bool readHeader(const CsvRecord& header, DataReader& reader);
    void readRow(CsvRecord& row, std::size_t columns, DataReader& reader);

    std::string name_;
    std::vector<LocaleIdentifier> locales_;
    std::vector<std::string> keys_;
    std::vector<std::vector<std::string>> strings_;  // per entry, per locale column
    std::vector<int> lines_;                         // per entry
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace platform
