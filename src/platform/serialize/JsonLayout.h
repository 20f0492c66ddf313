#pragma once
// Writes JSON the way the content files are kept, so that regenerating a file changes only
// the lines whose values changed: keys in insertion order, 2-space indent, small objects
// (no arrays inside) and short lists of plain values on one line, everything else one
// entry per line. Ends with a newline. With a line width (scene files), any object or list
// that holds no object inside a list goes on one line when the whole line fits it.

#include <string>

#include <nlohmann/json.hpp>

namespace Nomvale {

class JsonLayout {
public:
    static std::string Dump(const nlohmann::ordered_json& value, std::size_t lineWidth = 0);

    // Writes `text` to `file` unless it already holds exactly that text (keeps timestamps
    // and diffs quiet). Creates parent folders. Returns true when the file was written;
    // throws std::runtime_error when it cannot be.
    static bool WriteIfChanged(const std::string& file, const std::string& text);
};

}  // namespace Nomvale
