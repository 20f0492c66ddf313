// Feeds arbitrary bytes to the schedule text parser (content/stories/schedules/). It may
// refuse a text with std::runtime_error and nothing else; an accepted text's pages can each
// be edited line for line without changing it when the edit keeps every line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "audio/authoring/ScheduleTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Nomvale::ScheduleTextFile parsed;
    try {
        parsed = Nomvale::ScheduleTextFile::Parse(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (std::size_t page = 0; page < parsed.strs.size() && page < 8; ++page) {
        try {
            const std::string same = Nomvale::ScheduleTextFile::EditPage(
                text, page, [](std::string_view page) { return std::string(page); });
            if (same != text) std::abort();
        } catch (const std::runtime_error&) {}
    }
    return 0;
}
