#pragma once
// A locale of the string tables, known by its identifier: a code such as "en", "fr",
// "fr-CA", or the key locale "key" whose strings are the readable keys of the entries.
// Identifiers compare ignoring ASCII case, with "_" and "-" taken as the same separator,
// so LocaleIdentifier("fr_ca") == LocaleIdentifier("fr-CA").

#include <string>
#include <string_view>

namespace platform {

class LocaleIdentifier {
public:
    LocaleIdentifier() = default;
    explicit LocaleIdentifier(std::string_view code) : code_(code) {}

    const std::string& code() const { return code_; }
    // The language part of the code: "fr" for "fr-CA".
    std::string_view language() const;
    bool empty() const { return code_.empty(); }

    bool operator==(const LocaleIdentifier& other) const;

private:
    std::string code_;
};

struct Locale {
    LocaleIdentifier identifier;
    std::string name;  // shown to people: "English", "Français"

    const std::string& code() const { return identifier.code(); }
};

}  // namespace platform
