/*
 * Keeps one log for the whole process. Write captures a line, counts it and then echoes it if its
 * level is high enough; the searches see only lines still captured.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    LogLevel minimumEcho = LogLevel::Info;
    std::uint64_t written = 0;
};

// Built on first use, so static initialisers in other files can log too.
LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // At 4096 lines the oldest 2048 go at once, so the shift is paid rarely, not on each write.
    if (s.lines.size() >= kCaptureLimit) s.lines.erase(s.lines.begin(), s.lines.begin() + kCaptureLimit / 2);
    s.lines.push_back({level, std::string(text)});
    // Trimming and clearing leave this alone, so written minus the captured size is the index of
    // the oldest captured line: 4097 - 2049 = 2048 after the first trim.
    ++s.written;
    if (s.echo && level >= s.minimumEcho) {
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetEcho(bool echo, LogLevel minimum) {
    state().echo = echo;
    state().minimumEcho = minimum;
}

std::uint64_t Log::Written() { return state().written; }

// A view of the live vector: a later Write or ClearCaptured can invalidate it.
std::span<const LogLine> Log::Captured() { return state().lines; }

void Log::ClearCaptured() { state().lines.clear(); }

bool Log::Contains(std::string_view text) {
    for (const LogLine& line : state().lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view text, LogLevel level) {
    for (const LogLine& line : state().lines)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

std::size_t Log::Count(std::string_view text) {
    std::size_t n = 0;
    for (const LogLine& line : state().lines)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace platform
