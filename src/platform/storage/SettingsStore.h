#pragma once
// The key-value settings store: string keys to float values, kept in "settings.json" in
// the app's data folder and rewritten atomically on every change (temporary file in the
// same folder, flushed, renamed). A missing file gives an empty store; one that cannot be
// used (not a regular file, larger than kMaxFileBytes, not a JSON object) gives the
// defaults and one warning, and is replaced on the next change.
//
// The game declares its settings once (declare): from then on keys the file holds that are
// not declared are dropped, and a value of the wrong kind or out of its range falls back
// to the declared default (or is dropped when there is none), each with a warning.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One setting the game keeps: a number in [minimum, maximum] (whole if `whole`), or a
// text of at most maxLength bytes. A bad stored number becomes `fallback`, or is dropped
// when it has none; a bad text is dropped.
struct SettingDeclaration {
    enum class Kind { Number, Text };
    std::string_view key;
    Kind kind = Kind::Number;
    float minimum = 0;
    float maximum = 1;
    bool whole = false;
    std::optional<float> fallback = std::nullopt;
    std::size_t maxLength = 2048;
};

class SettingsStore {
public:
    // Larger settings files are not read (a handful of keys take a few hundred bytes).
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    // An empty path keeps the settings in memory only.
    explicit SettingsStore(std::filesystem::path file = {});

    float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Strings share the file (the selected locale lives here).
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    // Declares every setting the game keeps and checks what is held against it (above).
    void declare(std::span<const SettingDeclaration> settings);

    const std::filesystem::path& file() const { return file_; }
    // Writes the store now; false (and an error line) if the file cannot be written.
    bool save() const;

private:
    void load();
    void check(const SettingDeclaration& d);
    std::filesystem::path file_;
    std::vector<SettingDeclaration> declared_;
    std::set<std::string, std::less<>> rejected_;  // keys whose value the file could not give
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> strings_;
};

// Writes `bytes` to `file` atomically: a temporary file in the same folder, flushed to
// disk, then renamed over the old one. On failure the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

}  // namespace platform
