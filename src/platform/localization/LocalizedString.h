#pragma once
// A reference to a localized string: a string-table collection name and an entry key.
// It resolves to the text of the selected locale through the Localization system.

#include <string>

namespace platform {

struct LocalizedString {
    std::string tableName;
    std::string entryKey;

    bool empty() const { return tableName.empty() || entryKey.empty(); }
    bool operator==(const LocalizedString&) const = default;
};

}  // namespace platform
