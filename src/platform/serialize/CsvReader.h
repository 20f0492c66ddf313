#pragma once
// Reads RFC 4180 CSV text into records: fields separated by commas, records by CRLF, LF
// or CR; a field that holds commas, quotes or line breaks is enclosed in double quotes,
// with each quote inside doubled. The text must be UTF-8 (a leading byte-order mark is
// skipped). Lines that are entirely empty are skipped. Anything else that breaks the
// rules (a quote inside an unquoted field, text after a closing quote, an unterminated
// quoted field, invalid UTF-8) is a CsvError that gives the 1-based line where it is.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CsvRecord {
    int line = 0;  // 1-based line on which the record starts
    std::vector<std::string> fields;
};

class CsvError : public std::runtime_error {
public:
    CsvError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

class CsvReader {
public:
    // Every record of `text`, in order; throws CsvError.
    static std::vector<CsvRecord> readAll(std::string_view text);
};

}  // namespace platform
