/*
 * Keeps names together with a simulated capacity and change counter that are separate from those
 * of the std::vector holding the names. New names reach the list through Add, which updates all
 * three; FromStored instead takes over saved numbers after checking them.
 */
#include "collection/CollectedMarbleList.h"

#include <algorithm>

namespace Nomvale::SaveSystem {

namespace {
// Slots of the runtime's first allocation.
constexpr std::int64_t kFirstCapacity = 4;
}  // namespace

CollectedMarbleList::CollectedMarbleList(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) Add(std::string(name));
}

std::optional<CollectedMarbleList> CollectedMarbleList::FromStored(std::vector<std::string> names,
                                                                   std::int32_t capacity, std::int32_t version) {
    if (capacity < 0 || capacity > kMaxCapacity || names.size() > static_cast<std::size_t>(capacity))
        return std::nullopt;
    CollectedMarbleList list;
    list.names_ = std::move(names);
    list.capacity_ = capacity;
    list.version_ = version;
    return list;
}

void CollectedMarbleList::Add(std::string name) {
    const auto size = static_cast<std::int64_t>(names_.size());
    if (size == capacity_) {
        std::int64_t grown = capacity_ == 0 ? kFirstCapacity : std::int64_t{capacity_} * 2;
        // Capacity goes 0, 4, 8, 16; a stored capacity of 3 becomes 6. The maximum with size + 1
        // keeps a slot for the new name once doubling is capped.
        grown = std::max(std::min<std::int64_t>(grown, kMaxCapacity), size + 1);
        capacity_ = static_cast<std::int32_t>(std::min<std::int64_t>(grown, INT32_MAX));
    }
    names_.push_back(std::move(name));
    // Adding as unsigned avoids signed overflow, which is undefined: 2147483647 becomes
    // -2147483648.
    version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u);
}

bool CollectedMarbleList::AddIfMissing(std::string_view name) {
    if (Contains(name)) return false;
    Add(std::string(name));
    return true;
}

bool CollectedMarbleList::Contains(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace Nomvale::SaveSystem
