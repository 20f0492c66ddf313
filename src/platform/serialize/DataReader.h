#pragma once
// Reads one JSON or CSV data file and reports what is wrong with it, for every reader of
// content (scenes, templates, records, skeletons, string tables, timing files, settings):
// one place for the unknown-field check, the type checks and their messages. Problems go
// to the caller's list as FileProblem (file, line, object path, field path); reading goes
// on after a problem so that one pass finds them all.
//
// Field paths join member names with "." and list positions with "[i]":
// "bones[2].position", "Screen.entries[0].colour". A member that is null counts as absent.
//
// Usage:  std::vector<FileProblem> problems;
//         DataReader r("scenes/home.json", problems);
//         if (auto doc = r.readJson(path); doc && r.object(*doc, "", {"objects"})) ...

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/serialize/CsvReader.h"
#include "platform/serialize/EnumNames.h"
#include "platform/serialize/FileProblem.h"

namespace platform {

class DataReader {
public:
    using Json = nlohmann::json;

    // `file` names the file in messages; problems are appended to `problems`.
    DataReader(std::string file, std::vector<FileProblem>& problems);

    const std::string& file() const { return file_; }
    // The scene object that following problems are about ("" for none).
    void setObject(std::string objectPath) { object_ = std::move(objectPath); }
    const std::string& object() const { return object_; }

    // Reports a problem at a field path ("" for the whole file or object).
    void problem(std::string_view field, std::string message);
    // Reports a problem on a 1-based line of a text file.
    void lineProblem(int line, std::string message);
    // How many problems this reader has reported.
    std::size_t problemCount() const { return count_; }

    // Data files larger than this are refused unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    // The bytes of a regular file of at most `maxBytes`; nullopt after "missing file",
    // "not a regular file" (a FIFO, a device, a folder), "too large" or "cannot read the file".
    std::optional<std::string> readText(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);
    // The same for a content path under the content folder `root`: relative, without "..";
    // any other path is reported (see contentPathProblem) and not read.
    std::optional<std::string> readContentText(const std::filesystem::path& root, std::string_view path,
                                               std::size_t maxBytes = kMaxFileBytes);
    // A JSON document; nullopt after "not valid JSON: ..." (numbers beyond a double included).
    std::optional<Json> parseJson(std::string_view text);
    std::optional<Json> readJson(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);
    std::optional<Json> readContentJson(const std::filesystem::path& root, std::string_view path,
                                        std::size_t maxBytes = kMaxFileBytes);
    // CSV records (see CsvReader); nullopt after the problem, on its line.
    std::optional<std::vector<CsvRecord>> parseCsv(std::string_view text);

    static std::string fieldPath(std::string_view path, std::string_view name);
    static std::string elementPath(std::string_view path, std::size_t index);
    // The member of that name, or nullptr when it is absent or null (or `object` is no object).
    static const Json* member(const Json& object, std::string_view name);

    // The one check for misspelt fields: every member of `object` for which `known` is
    // false is reported as "<path.member>: unknown field".
    void unknownFields(const Json& object, std::string_view path, const std::function<bool(std::string_view)>& known);
    void unknownFields(const Json& object, std::string_view path, std::initializer_list<std::string_view> known);
    // True when `value` is an object (else "expected an object"); its members are then
    // checked against `known`.
    bool object(const Json& value, std::string_view path, std::initializer_list<std::string_view> known);

    // Typed values, reported at `path` when they have the wrong type; true when `out` was set.
    // Vec3 accepts [x, y] too; colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    bool read(const Json& value, std::string_view path, bool& out);
    bool read(const Json& value, std::string_view path, int& out);
    bool read(const Json& value, std::string_view path, float& out);
    bool read(const Json& value, std::string_view path, std::string& out);
    bool read(const Json& value, std::string_view path, Vec2& out);
    bool read(const Json& value, std::string_view path, Vec3& out);
    bool read(const Json& value, std::string_view path, Color& out);
    // An enum member by name (or by value); "expected one of A, B, C" otherwise.
    bool readEnum(const Json& value, std::string_view path, int& out, std::span<const EnumEntry> entries);
    // A value of one of `names`: its index; -1 after "expected one of ...".
    int readChoice(const Json& value, std::string_view path, std::span<const std::string_view> names);
    // The same for the member `name` of `object`: absent or null gives false, no problem.
    template <class T>
    bool read(const Json& object, std::string_view path, std::string_view name, T& out) {
        const Json* v = member(object, name);
        return v && read(*v, fieldPath(path, name), out);
    }
    // A member that must be a list: nullptr when absent or null, or after "expected a list".
    const Json* list(const Json& object, std::string_view path, std::string_view name);
    // A member that must be given: nullptr after "missing".
    const Json* required(const Json& object, std::string_view path, std::string_view name);

private:
    std::string file_;
    std::string object_;
    std::vector<FileProblem>& problems_;
    std::size_t count_ = 0;
};

// The bytes of `path` when it is a regular file of at most `maxBytes` (opened without
// blocking, so a FIFO cannot hang the caller); else nothing and the reason in `why`.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& why);

// Why `path` is not a content path (a path relative to the content folder that stays in
// it: not absolute, no ".." part), or "" when it is one.
std::string contentPathProblem(std::string_view path);

// Parses "#RRGGBB" / "#RRGGBBAA"; false if malformed.
bool parseHexColor(std::string_view text, Color& out);

}  // namespace platform
