/*
 * Lays JSON out as stable text and writes it to disk. For each value, write asks fitsOnOneLine
 * whether to use the one-line form from compact or one entry per line; in the second case it calls
 * itself with a larger indent and the column where the next value starts. WriteIfChanged first
 * compares the text with the file and replaces the file through a temporary one only when they
 * differ.
 */
#include "platform/serialize/JsonLayout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Nomvale {
namespace {

using Json = nlohmann::ordered_json;

// Limits in bytes of the compact text, without indent or key; they count only when no line width
// is given.
constexpr std::size_t kInlineObjectWidth = 200;
constexpr std::size_t kInlineListWidth = 100;

bool hasArray(const Json& v) {
    if (v.is_array()) return true;
    if (v.is_object())
        for (const auto& [key, member] : v.items())
            if (hasArray(member)) return true;
    return false;
}

// With the replace handler, invalid UTF-8 becomes the replacement character, where the default
// handler would throw.
std::string scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// One-line form with a space after every comma and colon.
std::string compact(const Json& v) {
    if (v.is_object()) {
        if (v.empty()) return "{}";
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : v.items()) {
            // The key goes through scalar too, so quotes and backslashes in it are escaped.
            out += (first ? "" : ", ") + scalar(Json(key)) + ": " + compact(member);
            first = false;
        }
        return out + "}";
    }
    if (v.is_array()) {
        if (v.empty()) return "[]";
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + compact(v[i]);
        return out + "]";
    }
    return scalar(v);
}

// Lists of plain values only, however deep.
bool onlyPlainLists(const Json& v) {
    if (v.is_array())
        return std::all_of(v.begin(), v.end(), [](const Json& e) { return !e.is_object() && !e.is_array(); });
    if (v.is_object())
        for (const auto& [key, member] : v.items())
            if (!onlyPlainLists(member)) return false;
    return true;
}

// `column`: where the value starts on its line; `lineWidth` (0: no limit) counts the
// comma after it too.
bool fitsOnOneLine(const Json& v, std::size_t column, std::size_t lineWidth) {
    if (!v.is_object() && !v.is_array()) return true;
    if (v.empty()) return true;
    if (!onlyPlainLists(v)) return false;
    if (v.is_object() && lineWidth == 0 && hasArray(v)) return false;
    const std::size_t width = compact(v).size();
    // With a limit of 100, a value at column 10 may be 89 wide: 10 + 89 + 1 for the comma is 100.
    if (lineWidth > 0) return column + width + 1 <= lineWidth;
    return width <= (v.is_object() ? kInlineObjectWidth : kInlineListWidth);
}

void write(const Json& v, int indent, std::size_t column, std::size_t lineWidth, std::string& out) {
    if (fitsOnOneLine(v, column, lineWidth)) {
        out += compact(v);
        return;
    }
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    const std::string outer(static_cast<std::size_t>(indent), ' ');
    if (v.is_object()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : v.items()) {
            const std::string name = scalar(Json(key)) + ": ";
            out += (first ? "" : ",\n") + inner + name;
            // The value starts after the indent and the key: at the top level the key "a" gives 2
            // + 5 = 7.
            write(member, indent + 2, inner.size() + name.size(), lineWidth, out);
            first = false;
        }
        out += "\n" + outer + "}";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += (i ? ",\n" : "") + inner;
            write(v[i], indent + 2, inner.size(), lineWidth, out);
        }
        out += "\n" + outer + "]";
    }
}

}  // namespace

std::string JsonLayout::Dump(const nlohmann::ordered_json& value, std::size_t lineWidth) {
    std::string out;
    write(value, 0, 0, lineWidth, out);
    return out + "\n";
}

bool JsonLayout::WriteIfChanged(const std::string& file, const std::string& text) {
    namespace fs = std::filesystem;
    {
        // The inner block closes the file before the rename below, which can fail on Windows while
        // it is open.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) return false;
        }
    }
    const fs::path path(file);
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Flushing here brings a write error out before the rename, so the old file stays in place
        // when the disk is full.
        if (!out || !(out << text) || !out.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);  // a reader never sees half a file
    return true;
}

}  // namespace Nomvale
