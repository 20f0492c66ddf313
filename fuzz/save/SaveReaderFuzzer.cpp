// Feeds arbitrary bytes to the save file reader. Besides the sanitizers' checks: whatever
// the reader accepts must describe a list (no more names than slots), write back to a
// stream that reads as the same record, and stay so after one more collected name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "collection/SaveFileFormat.h"

using Nomvale::SaveSystem::SaveFileFormat;

namespace {
void require(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = SaveFileFormat::Read(bytes);
    if (!read) return 0;
    if (read->collectedMarble)
        require(read->collectedMarble->size() <= static_cast<std::size_t>(read->collectedMarble->capacity()));

    const std::string written = SaveFileFormat::Write(*read);
    const auto again = SaveFileFormat::Read(written);
    require(again && *again == *read);
    require(SaveFileFormat::Write(*again) == written);

    if (!read->collectedMarble) read->collectedMarble.emplace();
    read->collectedMarble->Add("fuzz");
    require(SaveFileFormat::Read(SaveFileFormat::Write(*read)) == read);
    return 0;
}
