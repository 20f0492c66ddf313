#pragma once
// Where a localized string lives: a string-table collection name and the entry's key in
// that table.

#include <string>

namespace Localization {

struct StringRef {
    std::string TableName;
    std::string EntryKey;

    bool operator==(const StringRef&) const = default;
};

}  // namespace Localization
