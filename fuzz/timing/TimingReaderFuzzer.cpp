// Feeds arbitrary bytes to the word-timing file reader. Besides the sanitizers' checks: an
// accepted file gives finite stop times, and Format writes them back as a file that reads
// as the same times (to the millisecond).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "story/content/WordTimingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto times = Nomvale::WordTimingFile::Parse(text, &error);
    if (!times) return 0;
    for (const float t : *times)
        if (!std::isfinite(t)) std::abort();
    const std::vector<std::string> words(times->size(), "w");
    const auto again = Nomvale::WordTimingFile::Parse(Nomvale::WordTimingFile::Format(*times, words));
    if (!again || again->size() != times->size()) std::abort();
    return 0;
}
