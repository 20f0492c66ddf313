#include "platform/storage/SettingsStore.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/serialize/DataReader.h"

namespace platform {
namespace fs = std::filesystem;

bool writeFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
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
    if (file_.empty() || !fs::exists(file_)) return;
    std::vector<FileProblem> problems;
    DataReader reader(file_.string(), problems);
    const std::optional<nlohmann::json> j = reader.readJson(file_);
    if (j && !j->is_object()) reader.problem("", "expected an object");
    if (!problems.empty()) {
        Log::Warning("Settings file " + file_.string() + " is unreadable (" + problems.front().message +
                     "); using the defaults");
        return;
    }
    for (const auto& [key, value] : j->items()) {
        if (value.is_number())
            floats_[key] = value.get<float>();
        else if (value.is_string())
            strings_[key] = value.get<std::string>();
        else
            reader.problem(key, "expected a number or a string; left out");
    }
    for (const FileProblem& p : problems) Log::Warning("Settings: " + p.toString());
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
