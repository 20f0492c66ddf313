/*
 * Turns files or text into JSON documents, CSV records and typed values, and records what fails as
 * entries in a list the caller owns. The loading calls run path check, bounded file read and parse
 * in turn, and stop at the first that fails; the failing step has already reported, so callers
 * just see an empty result. The typed readers then pick values out of a parsed document, with the
 * caller passing the field path that goes into messages. The free functions at the end know
 * nothing of the list: they hand back a reason or false, and the class turns that into a problem.
 */
#include "platform/serialize/DataReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
using Json = nlohmann::json;

DataReader::DataReader(std::string file, std::vector<FileProblem>& problems)
    : file_(std::move(file)), problems_(problems) {}

// The line is 0 because these problems are located by field path. The current object path is
// copied in, so a later setObject does not change problems already reported. count_ is kept apart
// from the list's size, since the list belongs to the caller and may hold entries from elsewhere.
void DataReader::problem(std::string_view field, std::string message) {
    problems_.push_back({file_, 0, object_, std::string(field), std::move(message)});
    ++count_;
}

void DataReader::lineProblem(int line, std::string message) {
    problems_.push_back({file_, line, object_, {}, std::move(message)});
    ++count_;
}

std::optional<std::string> DataReader::readText(const std::filesystem::path& path, std::size_t maxBytes) {
    std::string why;
    std::optional<std::string> text = readRegularFile(path, maxBytes, why);
    if (!text) problem("", why);
    return text;
}

std::optional<std::string> DataReader::readContentText(const std::filesystem::path& root, std::string_view path,
                                                       std::size_t maxBytes) {
    // Checked before the join below: the path operator / drops the left side when the right side
    // is absolute, so the root would no longer apply.
    if (const std::string why = contentPathProblem(path); !why.empty()) {
        problem("", why);
        return std::nullopt;
    }
    return readText(root / std::filesystem::path(path), maxBytes);
}

std::optional<Json> DataReader::parseJson(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers out of a double's range ("1e999").
        // "[json.exception.parse_error.101] parse error at line 1, ..." without the tag.
        std::string what = e.what();
        if (const auto close = what.find("] "); what.starts_with("[") && close != std::string::npos)
            what.erase(0, close + 2);
        problem("", "not valid JSON: " + what);
        return std::nullopt;
    }
}

std::optional<Json> DataReader::readJson(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::optional<std::string> text = readText(path, maxBytes);
    // readText has already reported the reason; a second problem here would count one failure
    // twice.
    if (!text) return std::nullopt;
    return parseJson(*text);
}

std::optional<Json> DataReader::readContentJson(const std::filesystem::path& root, std::string_view path,
                                                std::size_t maxBytes) {
    const std::optional<std::string> text = readContentText(root, path, maxBytes);
    if (!text) return std::nullopt;
    return parseJson(*text);
}

std::optional<std::vector<CsvRecord>> DataReader::parseCsv(std::string_view text) {
    try {
        // readAll throws at the first error, so a bad text gives one problem and none of the
        // records read before it.
        return CsvReader::readAll(text);
    } catch (const CsvError& e) {
        lineProblem(e.line(), e.what());
        return std::nullopt;
    }
}

std::string DataReader::fieldPath(std::string_view path, std::string_view name) {
    // An empty path means the top of the document, so the name stands alone without a leading dot.
    return path.empty() ? std::string(name) : std::string(path) + "." + std::string(name);
}

std::string DataReader::elementPath(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// The pointer leads into `object` itself: it is valid only while that document lives and is not
// modified.
const Json* DataReader::member(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void DataReader::unknownFields(const Json& object, std::string_view path,
                               const std::function<bool(std::string_view)>& known) {
    if (!object.is_object()) return;
    // Walks the raw members instead of using member(), so a misspelt name is reported even when
    // its value is null.
    for (const auto& [key, value] : object.items())
        if (!known(key)) problem(fieldPath(path, key), "unknown field");
}

void DataReader::unknownFields(const Json& object, std::string_view path,
                               std::initializer_list<std::string_view> known) {
    unknownFields(object, path,
                  [&](std::string_view key) { return std::find(known.begin(), known.end(), key) != known.end(); });
}

bool DataReader::object(const Json& value, std::string_view path, std::initializer_list<std::string_view> known) {
    if (!value.is_object()) {
        problem(path, "expected an object");
        return false;
    }
    // Unknown fields are reported but the result stays true, so the caller goes on to read the
    // known ones.
    unknownFields(value, path, known);
    return true;
}

namespace {
// Callers test for an array of the right size first; on an object this would look at the member
// values instead.
bool allNumbers(const Json& v) {
    return std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
}
}  // namespace

// As in the other typed readers, `out` is written only on success, so a default set by the caller
// survives a bad value.
bool DataReader::read(const Json& v, std::string_view path, bool& out) {
    if (!v.is_boolean()) {
        problem(path, "expected true or false");
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool DataReader::read(const Json& v, std::string_view path, int& out) {
    // Goes by how the number is written: 3 is accepted, while 3.0 is parsed as floating point and
    // refused.
    if (!v.is_number_integer()) {
        problem(path, "expected a whole number");
        return false;
    }
    out = v.get<int>();
    return true;
}

bool DataReader::read(const Json& v, std::string_view path, float& out) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        problem(path, "expected a number");
        return false;
    }
    out = v.get<float>();
    return true;
}

bool DataReader::read(const Json& v, std::string_view path, std::string& out) {
    if (!v.is_string()) {
        problem(path, "expected a string");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool DataReader::read(const Json& v, std::string_view path, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !allNumbers(v)) {
        problem(path, "expected [x, y]");
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

bool DataReader::read(const Json& v, std::string_view path, Vec3& out) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3) || !allNumbers(v)) {
        problem(path, "expected [x, y] or [x, y, z]");
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    return true;
}

bool DataReader::read(const Json& v, std::string_view path, Color& out) {
    // A malformed string falls through: it is no array either, so it ends at the shared message
    // below.
    if (v.is_string() && parseHexColor(v.get<std::string>(), out)) return true;
    if (v.is_array() && (v.size() == 3 || v.size() == 4) && allNumbers(v)) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    problem(path, "expected a colour like \"#FF8800\", \"#FF880080\" or [r, g, b, a]");
    return false;
}

bool DataReader::readEnum(const Json& v, std::string_view path, int& out, std::span<const EnumEntry> entries) {
    // Names must match exactly, including case. With an entry {"Green", 0}, both "Green" and 0
    // give 0, while "green" and 0.0 are reported.
    for (const EnumEntry& e : entries)
        if ((v.is_string() && v.get_ref<const std::string&>() == e.name) || (v.is_number_integer() && v == e.value)) {
            out = e.value;
            return true;
        }
    std::string names;
    for (const EnumEntry& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
    problem(path, "expected one of " + names);
    return false;
}

// Unlike readEnum, numbers are not accepted. Test the result for -1 before using it as an index.
int DataReader::readChoice(const Json& v, std::string_view path, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (v.is_string() && v.get_ref<const std::string&>() == names[i]) return static_cast<int>(i);
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    problem(path, "expected one of " + list);
    return -1;
}

const Json* DataReader::list(const Json& object, std::string_view path, std::string_view name) {
    const Json* v = member(object, name);
    // A null result therefore has two meanings, absent or wrong type; only the second adds a
    // problem.
    if (v && !v->is_array()) {
        problem(fieldPath(path, name), "expected a list");
        return nullptr;
    }
    return v;
}

const Json* DataReader::required(const Json& object, std::string_view path, std::string_view name) {
    const Json* v = member(object, name);
    if (!v) problem(fieldPath(path, name), "missing");
    return v;
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& why) {
    // Opened without blocking, so that a FIFO in the file's place cannot hang the read, and
    // checked on the open descriptor, so that what is read is what was checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? "missing file" : std::string("cannot read the file: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every return below, and also if growing the string throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Zeroed so that the mode tested for the message is defined even when fstat fails; the reason
    // is then "not a regular file".
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return std::nullopt;
    }
    // Refuses by the reported size before allocating a buffer for it. The loop below still
    // enforces the limit, since the size can change afterwards.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        why = "too large (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    // Only a read of 0 bytes ends the file, so a full buffer is always grown and read again, even
    // when the reported size was right. Growth stops one byte past the limit: with maxBytes 10 and
    // a 10-byte file, the buffer becomes 11; a read of 0 accepts the file, while an eleventh byte
    // fills the buffer and leads to "too large".
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
            text.resize(std::min(maxBytes + 1, text.size() + 4096));  // the file grew while being read
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        // A signal interrupted the read before any data arrived; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot read the file: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        why = "too large (more than " + std::to_string(maxBytes) + " bytes)";
        return std::nullopt;
    }
    // Cuts off the unused tail of the buffer, which would otherwise remain as zero bytes in the
    // text.
    text.resize(got);
    return text;
}

std::string contentPathProblem(std::string_view path) {
    const std::filesystem::path p(path);
    if (path.empty()) return "an empty file path";
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return "\"" + std::string(path) + "\" is an absolute path; content paths are relative to the content folder";
    // Compares whole path parts, so "a..b/c" passes, while "a/../b" is refused although it would
    // end up inside the folder.
    for (const auto& part : p)
        if (part == "..") return "\"" + std::string(path) + "\" leaves the content folder (\"..\")";
    return {};
}

bool parseHexColor(std::string_view t, Color& out) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return false;
    // Alpha starts at 255, so the six-digit form is opaque.
    unsigned v[4] = {0, 0, 0, 255};
    // The digits of a pair sit at i + 1 and i + 2, past the '#'. For "#FF8800", i takes 0, 2 and 4
    // and gives 255, 136 and 0; the nine-character form adds i = 6 for alpha.
    for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
        unsigned byte = 0;
        for (int k = 1; k <= 2; ++k) {
            const char c = t[i + k];
            byte <<= 4;
            if (c >= '0' && c <= '9')
                byte |= c - '0';
            else if (c >= 'a' && c <= 'f')
                byte |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                byte |= c - 'A' + 10;
            else
                return false;
        }
        v[i / 2] = byte;
    }
    // Reached only when all digits were valid, so a failed parse leaves `out` as it was.
    out = Color::rgb8(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]),
                      static_cast<std::uint8_t>(v[3]));
    return true;
}

}  // namespace platform
