#include "platform/serialize/JsonLayout.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Nomvale {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kInlineObjectWidth = 200;
constexpr std::size_t kInlineListWidth = 100;

bool hasArray(const Json& v) {
    if (v.is_array()) return true;
    if (v.is_object())
        for (const auto& [key, member] : v.items())
            if (hasArray(member)) return true;
    return false;
}

std::string scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// One-line form with a space after every comma and colon.
std::string compact(const Json& v) {
    if (v.is_object()) {
        if (v.empty()) return "{}";
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : v.items()) {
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

bool fitsOnOneLine(const Json& v) {
    if (v.is_object()) return v.empty() || (!hasArray(v) && compact(v).size() <= kInlineObjectWidth);
    if (v.is_array()) {
        if (v.empty()) return true;
        for (const Json& e : v)
            if (e.is_object() || e.is_array()) return false;
        return compact(v).size() <= kInlineListWidth;
    }
    return true;
}

void write(const Json& v, int indent, std::string& out) {
    if (fitsOnOneLine(v)) {
        out += compact(v);
        return;
    }
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    const std::string outer(static_cast<std::size_t>(indent), ' ');
    if (v.is_object()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : v.items()) {
            out += (first ? "" : ",\n") + inner + scalar(Json(key)) + ": ";
            write(member, indent + 2, out);
            first = false;
        }
        out += "\n" + outer + "}";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += (i ? ",\n" : "") + inner;
            write(v[i], indent + 2, out);
        }
        out += "\n" + outer + "]";
    }
}

}  // namespace

std::string JsonLayout::Dump(const nlohmann::ordered_json& value) {
    std::string out;
    write(value, 0, out);
    return out + "\n";
}

bool JsonLayout::WriteIfChanged(const std::string& file, const std::string& text) {
    namespace fs = std::filesystem;
    {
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
        if (!out || !(out << text) || !out.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);  // a reader never sees half a file
    return true;
}

}  // namespace Nomvale
