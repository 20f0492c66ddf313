#pragma once
// Diagnostic log: info, warning and error lines to stderr, plus an in-memory capture that
// tests and the automation driver read. The game's quoted log lines are observable
// behaviour, so they go through here unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Echo to stderr (on by default). Lines below `minimum` are captured but not echoed.
    static void SetEcho(bool echo, LogLevel minimum = LogLevel::Info);

    // The most recent lines (at most kCaptureLimit), oldest first.
    static std::span<const LogLine> Captured();
    static void ClearCaptured();
    // True if a captured line contains `text` (at `level`, or at any level when omitted).
    static bool Contains(std::string_view text);
    static bool Contains(std::string_view text, LogLevel level);
    static std::size_t Count(std::string_view text);
    // Lines written since the start of the process (captured or since dropped): a reader
    // that remembers it finds the lines written after, while they are still captured.
    static std::uint64_t Written();

    static constexpr std::size_t kCaptureLimit = 4096;
};

}  // namespace platform
