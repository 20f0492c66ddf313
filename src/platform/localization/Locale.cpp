/*
 * Compares locale codes ignoring ASCII letter case and separator style, so "en_US" equals "en-us".
 */
#include "platform/localization/Locale.h"

#include <algorithm>

namespace platform {
namespace {

char folded(char c) {
    if (c == '_') return '-';
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view LocaleIdentifier::language() const {
    const std::string_view code(code_);
    // Without a separator the search gives npos, and the whole code is returned.
    return code.substr(0, code.find_first_of("-_"));
}

bool LocaleIdentifier::operator==(const LocaleIdentifier& other) const {
    return std::ranges::equal(code_, other.code_, [](char a, char b) { return folded(a) == folded(b); });
}

}  // namespace platform
