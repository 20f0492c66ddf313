// Feeds arbitrary bytes to the string-table parser (content/strings/<Table>.csv). It may
// refuse a table with StringTableError and nothing else; every entry of an accepted table
// can be looked up in every one of its locales.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/localization/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view csv(reinterpret_cast<const char*>(data), size);
    try {
        const platform::StringTable table = platform::StringTable::parse("Fuzz", csv, "Fuzz.csv");
        for (const std::string& key : table.entryKeys())
            for (const platform::LocaleIdentifier& locale : table.locales()) (void)table.find(key, locale);
    } catch (const platform::StringTableError&) {}
    return 0;
}
