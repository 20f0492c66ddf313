/*
 * Keeps settings in two sorted maps, one for numbers and one for texts, and mirrors them to a JSON
 * file. The constructor reads the file; declare then drops undeclared keys and repairs bad values
 * in memory only, so the file changes at the next setter, DeleteKey or save. A key sits in at most
 * one map, since each setter erases it from the other. Keys whose values could not be read wait in
 * rejected_ until declare has dealt with them.
 */
#include "platform/storage/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/serialize/DataReader.h"

namespace platform {
namespace fs = std::filesystem;

// The temporary file sits beside the target because rename replaces a file in one step only within
// one filesystem. Readers therefore find either the old content or the new, not a mix.
bool writeFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    // Must run while errno still belongs to the failed call, which is why the error paths put
    // errno back after their clean-up.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string());
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from what was written; a call
    // interrupted by a signal (EINTR) is repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string msg = "cannot write " + temp.string();
            const int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            return fail(msg);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot flush " + temp.string());
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot replace " + file.string());
    }
    return true;
}

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { load(); }

void SettingsStore::load() {
    std::error_code ec;
    // symlink_status does not follow a link, so a link to a missing target goes on to the reader
    // instead of counting as no file.
    if (file_.empty() || !fs::exists(fs::symlink_status(file_, ec))) return;
    std::vector<FileProblem> problems;
    DataReader reader(file_.string(), problems);
    const std::optional<nlohmann::json> j = reader.readJson(file_, kMaxFileBytes);
    if (j && !j->is_object()) reader.problem("", "expected an object");
    // This test also guards the use of j below: a read that returns nothing has to have left a
    // problem.
    if (!problems.empty()) {
        Log::Warning("Settings file " + file_.string() + " is unreadable (" + problems.front().message +
                     "); using the defaults");
        return;
    }
    for (const auto& [key, value] : j->items()) {
        // A float holds what the game stores; a number beyond one is out of every range.
        if (value.is_number() && std::isfinite(value.get<double>()) &&
            std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())
            floats_[key] = static_cast<float>(value.get<double>());
        else if (value.is_string())
            strings_[key] = value.get<std::string>();
        else {
            reader.problem(key, "expected a number or a string; left out");
            // Remembered so that check can still give a declared key its fallback; otherwise the
            // key would look as if the file never held it.
            rejected_.insert(key);
        }
    }
    for (const FileProblem& p : problems) Log::Warning("Settings: " + p.toString());
}

void SettingsStore::declare(std::span<const SettingDeclaration> settings) {
    declared_.assign(settings.begin(), settings.end());
    auto isDeclared = [&](std::string_view key) {
        return std::ranges::any_of(declared_, [&](const SettingDeclaration& d) { return d.key == key; });
    };
    // Collected first, because erasing inside a range-for over the same map would invalidate its
    // iterator.
    std::vector<std::string> unknown;
    for (const auto& [key, value] : floats_)
        if (!isDeclared(key)) unknown.push_back(key);
    for (const auto& [key, value] : strings_)
        if (!isDeclared(key)) unknown.push_back(key);
    for (const std::string& key : unknown) {
        floats_.erase(key);
        strings_.erase(key);
    }
    if (!unknown.empty())
        Log::Warning("Settings: " + std::to_string(unknown.size()) + " unknown key(s) dropped, the first \"" +
                     unknown.front().substr(0, 64) + "\"");
    for (const SettingDeclaration& d : declared_) check(d);
    rejected_.clear();
}

// For a number in 0 to 1 with fallback 0.8, a stored 1.5 becomes 0.8; without a fallback the key
// goes and GetFloat returns its caller's default. A text under a number key fails too, as floats_
// has no entry for it. A key the file never held is left alone, without a warning.
void SettingsStore::check(const SettingDeclaration& d) {
    const std::string key(d.key);
    if (!HasKey(key) && !rejected_.contains(key)) return;
    bool good = false;
    if (d.kind == SettingDeclaration::Kind::Number) {
        const auto it = floats_.find(key);
        good = it != floats_.end() && it->second >= d.minimum && it->second <= d.maximum &&
               (!d.whole || it->second == std::floor(it->second));
    } else {
        const auto it = strings_.find(key);
        good = it != strings_.end() && it->second.size() <= d.maxLength;
    }
    if (good) return;
    floats_.erase(key);
    strings_.erase(key);
    if (d.kind == SettingDeclaration::Kind::Number && d.fallback) floats_[key] = *d.fallback;
    // After the two erases HasKey is true only if the fallback was just stored, so *d.fallback has
    // a value whenever it is read here.
    Log::Warning("Settings: \"" + key + "\" held a value it cannot take; " +
                 (HasKey(key) ? "using " + std::to_string(*d.fallback) : std::string("using the default")));
}

bool SettingsStore::save() const {
    if (file_.empty()) return true;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : floats_) j[k] = v;
    for (const auto& [k, v] : strings_) j[k] = v;
    std::string error;
    if (!writeFileAtomically(file_, j.dump(2) + "\n", &error)) {
        Log::Error("Settings not saved: " + error);
        return false;
    }
    return true;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = floats_.find(key);
    return it == floats_.end() ? defaultValue : it->second;
}

// The value stays in memory even if saving fails. With a file path, every call rewrites and
// flushes the whole file, so this is not for per-frame use.
void SettingsStore::SetFloat(std::string_view key, float value) {
    floats_[std::string(key)] = value;
    strings_.erase(std::string(key));
    save();
}

bool SettingsStore::HasKey(std::string_view key) const { return floats_.contains(key) || strings_.contains(key); }

void SettingsStore::DeleteKey(std::string_view key) {
    floats_.erase(std::string(key));
    strings_.erase(std::string(key));
    save();
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = strings_.find(key);
    return it == strings_.end() ? std::string(defaultValue) : it->second;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    strings_[std::string(key)] = std::string(value);
    floats_.erase(std::string(key));
    save();
}

}  // namespace platform
