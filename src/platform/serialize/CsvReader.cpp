#include "platform/serialize/CsvReader.h"

#include <cstdint>

namespace platform {
namespace {

// The byte at i ends a line: an LF, or a CR not followed by an LF.
bool endsLine(std::string_view text, std::size_t i) {
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
}

int lineAt(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (endsLine(text, i)) ++line;
    return line;
}

// Reads the quoted field that opens at i (which holds the quote) into `field`, up to the
// next lone quote; returns the offset after the closing quote. `line` follows the line
// breaks inside the field.
std::size_t readQuoted(std::string_view text, std::size_t i, std::string& field, int& line) {
    const int opened = line;
    ++i;
    for (;;) {
        if (i >= text.size()) throw CsvError(opened, "a quoted field is not closed");
        if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                i += 2;
                continue;
            }
            return i + 1;
        }
        if (endsLine(text, i)) ++line;
        field += text[i++];
    }
}

// Offset of the first byte that does not belong to a well-formed UTF-8 sequence, or npos.
std::size_t firstInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        std::uint32_t lowest = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2, lowest = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, lowest = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, lowest = 0x10000;
        } else {
            return i;
        }
        if (i + length > text.size()) return i;
        std::uint32_t cp = b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<std::uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<CsvRecord> CsvReader::readAll(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (const std::size_t bad = firstInvalidUtf8(text); bad != std::string_view::npos)
        throw CsvError(lineAt(text, bad), "the text is not valid UTF-8");

    std::vector<CsvRecord> records;
    CsvRecord record{1, {}};
    std::string field;
    int line = 1;
    bool quotedField = false;  // the current field was quoted (so it exists even if empty)
    std::size_t i = 0;

    auto endRecord = [&] {
        const bool blank = record.fields.empty() && field.empty() && !quotedField;
        if (!blank) {
            record.fields.push_back(std::move(field));
            records.push_back(std::move(record));
        }
        field.clear();
        quotedField = false;
        record = CsvRecord{line, {}};
    };
    // Consumes a line break at i (CRLF, LF or CR), if there is one.
    auto lineBreak = [&]() -> bool {
        if (text[i] == '\r') {
            i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        } else if (text[i] == '\n') {
            ++i;
        } else {
            return false;
        }
        ++line;
        return true;
    };

    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && field.empty() && !quotedField) {
            quotedField = true;
            const int opened = line;
            i = readQuoted(text, i, field, line);
            if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                throw CsvError(opened, line == opened ? "unexpected text after a closing quote"
                                                      : "the quote opened here closes on line " + std::to_string(line) +
                                                            ", followed by more text: a quote is missing");
        } else if (c == '"') {
            throw CsvError(line, "a quote inside an unquoted field (quote the whole field and double the quote)");
        } else if (c == ',') {
            record.fields.push_back(std::move(field));
            field.clear();
            quotedField = false;
            ++i;
        } else if (lineBreak()) {
            endRecord();
        } else {
            field += c;
            ++i;
        }
    }
    endRecord();
    return records;
}

}  // namespace platform
