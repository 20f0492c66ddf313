#pragma once
// The key-value settings store: string keys to float values, kept in "settings.json" in
// the app's data folder and rewritten atomically on every change (temporary file in the
// same folder, flushed, renamed). A missing file gives an empty store; a corrupt one
// gives the defaults and one warning, and is replaced on the next change.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class SettingsStore {
public:
    // An empty path keeps the settings in memory only.
    explicit SettingsStore(std::filesystem::path file = {});

    float GetFloat(std::string_view key, float defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Strings share the file (the selected locale lives here).
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    const std::filesystem::path& file() const { return file_; }
    // Writes the store now; false (and an error line) if the file cannot be written.
    bool save() const;

private:
    void load();
    std::filesystem::path file_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> strings_;
};

// Writes `bytes` to `file` atomically: a temporary file in the same folder, flushed to
// disk, then renamed over the old one. On failure the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

}  // namespace platform
