#pragma once
// The settings of the grown-up area, declared in one table: the age gate's test and the
// maker's web addresses. Each is read from the engine's settings store on every call
// (so a value supplied in settings.json applies at once) and falls back to its default
// when the key is missing, the value is unusable or no engine runs. The game never
// writes them.
//
//   key                  type    default
//   "EarliestBirthYear"  float   1900   (a birth year must be later than this)
//   "AdultAge"           float   18     (years; the age must be greater than this)
//   "PrivacyPolicyUrl"   string  https://privacy.nomvale.invalid/
//   "ContactUrl"         string  https://www.nomvale.invalid/#contact
//   "MoreAppsUrl"        string  https://apps.nomvale.invalid/android
//
// The default addresses are placeholders on the reserved ".invalid" domain: they name
// no real site until the maker's addresses are supplied.

#include <string>
#include <string_view>

namespace Nomvale {

struct GrownUpSettings {
    static constexpr std::string_view kEarliestBirthYearKey = "EarliestBirthYear";
    static constexpr std::string_view kAdultAgeKey = "AdultAge";
    static constexpr std::string_view kPrivacyPolicyUrlKey = "PrivacyPolicyUrl";
    static constexpr std::string_view kContactUrlKey = "ContactUrl";
    static constexpr std::string_view kMoreAppsUrlKey = "MoreAppsUrl";

    static constexpr int kDefaultEarliestBirthYear = 1900;
    static constexpr int kDefaultAdultAge = 18;
    static constexpr std::string_view kDefaultPrivacyPolicyUrl = "https://privacy.nomvale.invalid/";
    static constexpr std::string_view kDefaultContactUrl = "https://www.nomvale.invalid/#contact";
    static constexpr std::string_view kDefaultMoreAppsUrl = "https://apps.nomvale.invalid/android";

    static int EarliestBirthYear();
    static int AdultAge();
    // The maker's privacy-policy page, the contact page of its website, and its
    // more-apps page for the Android app store.
    static std::string PrivacyPolicyUrl();
    static std::string ContactUrl();
    static std::string MoreAppsUrl();
};

}  // namespace Nomvale
