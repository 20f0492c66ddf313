#include "platform/localization/StringTable.h"

#include <fstream>
#include <sstream>

#include "platform/serialize/CsvReader.h"

namespace platform {
namespace {

std::string fields(std::size_t n) { return std::to_string(n) + (n == 1 ? " field" : " fields"); }

}  // namespace

StringTable StringTable::parse(std::string name, std::string_view csv, const std::string& file) {
    std::vector<CsvRecord> records;
    try {
        records = CsvReader::readAll(csv);
    } catch (const CsvError& e) {
        throw StringTableError(file, e.line(), e.what());
    }
    if (records.empty())
        throw StringTableError(file, 1, "the file is empty; the header \"entry,en,fr,key\" is missing");

    StringTable table;
    table.name_ = std::move(name);
    const CsvRecord& header = records.front();
    if (header.fields.front() != "entry")
        throw StringTableError(file, header.line,
                               "the header must start with \"entry\", found \"" + header.fields.front() + "\"");
    for (std::size_t c = 1; c < header.fields.size(); ++c) {
        const LocaleIdentifier locale(header.fields[c]);
        if (locale.empty())
            throw StringTableError(file, header.line, "header column " + std::to_string(c + 1) + " has no locale code");
        for (const LocaleIdentifier& seen : table.locales_)
            if (seen == locale)
                throw StringTableError(file, header.line, "the header repeats the locale \"" + locale.code() + "\"");
        table.locales_.push_back(locale);
    }

    const std::size_t columns = header.fields.size();
    for (std::size_t r = 1; r < records.size(); ++r) {
        CsvRecord& row = records[r];
        if (row.fields.size() != columns)
            throw StringTableError(file, row.line,
                                   "the row has " + fields(row.fields.size()) + "; the header has " + fields(columns));
        std::string& key = row.fields.front();
        if (key.empty()) throw StringTableError(file, row.line, "the row has no entry key");
        if (table.hasEntry(key)) throw StringTableError(file, row.line, "the entry \"" + key + "\" is already defined");
        table.index_.emplace(key, table.keys_.size());
        table.keys_.push_back(std::move(key));
        table.strings_.emplace_back(std::make_move_iterator(row.fields.begin() + 1),
                                    std::make_move_iterator(row.fields.end()));
    }
    return table;
}

StringTable StringTable::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw StringTableError(file.string(), 0, "the file cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw StringTableError(file.string(), 0, "the file cannot be read");
    return parse(file.stem().string(), text.str(), file.string());
}

const std::string* StringTable::find(std::string_view entryKey, const LocaleIdentifier& locale) const {
    const auto entry = index_.find(entryKey);
    if (entry == index_.end()) return nullptr;
    for (std::size_t c = 0; c < locales_.size(); ++c)
        if (locales_[c] == locale) {
            const std::string& s = strings_[entry->second][c];
            return s.empty() ? nullptr : &s;
        }
    return nullptr;
}

}  // namespace platform
