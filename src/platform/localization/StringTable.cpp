/*
 * Turns CSV text into a table and looks strings up in it. read() fetches the text and hands it to
 * parse(), which checks the header and then files each row, collecting problems as it goes and
 * throwing them together at the end. A row's key, line number and strings sit at the same position
 * in three vectors, and index_ maps the key to that position.
 */
#include "platform/localization/StringTable.h"

#include <algorithm>

#include "platform/serialize/DataReader.h"

namespace platform {
namespace {

std::string fields(std::size_t n) { return std::to_string(n) + (n == 1 ? " field" : " fields"); }

}  // namespace

// The header: "entry" and one locale code per column. False when the rows cannot be read.
bool StringTable::readHeader(const CsvRecord& header, DataReader& reader) {
    if (header.fields.front() != "entry") {
        reader.lineProblem(header.line,
                           "the header must start with \"entry\", found \"" + header.fields.front() + "\"");
        return false;
    }
    // Column numbers in messages count from 1 and include "entry", hence c + 1. Bad columns are
    // still added, so the loop goes on to report the others.
    for (std::size_t c = 1; c < header.fields.size(); ++c) {
        const LocaleIdentifier locale(header.fields[c]);
        if (locale.empty())
            reader.lineProblem(header.line, "header column " + std::to_string(c + 1) + " has no locale code");
        else if (std::find(locales_.begin(), locales_.end(), locale) != locales_.end())
            reader.lineProblem(header.line, "the header repeats the locale \"" + locale.code() + "\"");
        locales_.push_back(locale);
    }
    return reader.problemCount() == 0;
}

// Adds the row, or reports one problem and leaves the table as it was.
void StringTable::readRow(CsvRecord& row, std::size_t columns, DataReader& reader) {
    if (row.fields.size() != columns) {
        reader.lineProblem(row.line,
                           "the row has " + fields(row.fields.size()) + "; the header has " + fields(columns));
        return;
    }
    std::string& key = row.fields.front();
    if (key.empty()) {
        reader.lineProblem(row.line, "the row has no entry key");
        return;
    }
    if (hasEntry(key)) {
        reader.lineProblem(row.line, "the entry \"" + key + "\" is already defined");
        return;
    }
    // The index needs its copy of the key before the next line moves it away; keys_.size() is the
    // position the key is about to get.
    index_.emplace(key, keys_.size());
    keys_.push_back(std::move(key));
    lines_.push_back(row.line);
    strings_.emplace_back(std::make_move_iterator(row.fields.begin() + 1), std::make_move_iterator(row.fields.end()));
}

StringTable StringTable::parse(std::string name, std::string_view csv, const std::string& file) {
    std::vector<FileProblem> problems;
    DataReader reader(file, problems);
    StringTable table;
    table.name_ = std::move(name);
    std::optional<std::vector<CsvRecord>> records = reader.parseCsv(csv);
    if (records && records->empty())
        reader.lineProblem(1, "the file is empty; the header \"entry,en,fr,key\" is missing");
    // Rows are read only under a good header, as their width is checked against it:
    // "entry,en,fr,key" asks for 4 fields.
    if (records && !records->empty() && table.readHeader(records->front(), reader))
        for (std::size_t r = 1; r < records->size(); ++r)
            table.readRow((*records)[r], records->front().fields.size(), reader);
    if (!problems.empty()) throw StringTableError(std::move(problems));
    return table;
}

StringTable StringTable::read(const std::filesystem::path& file) {
    std::vector<FileProblem> problems;
    DataReader reader(file.string(), problems);
    const std::optional<std::string> text = reader.readText(file);
    if (!text) throw StringTableError(std::move(problems));
    return parse(file.stem().string(), *text, file.string());
}

const std::string* StringTable::find(std::string_view entryKey, const LocaleIdentifier& locale) const {
    const auto entry = index_.find(entryKey);
    if (entry == index_.end()) return nullptr;
    // Stored cells leave out the key, so column c of locales_ is cell c: under "entry,en,fr,key",
    // fr is 1. An empty cell gives nullptr, which lets the caller try another locale.
    for (std::size_t c = 0; c < locales_.size(); ++c)
        if (locales_[c] == locale) {
            const std::string& s = strings_[entry->second][c];
            return s.empty() ? nullptr : &s;
        }
    return nullptr;
}

int StringTable::line(std::string_view entryKey) const {
    const auto entry = index_.find(entryKey);
    return entry == index_.end() ? 0 : lines_[entry->second];
}

}  // namespace platform
