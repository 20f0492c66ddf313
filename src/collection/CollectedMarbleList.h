#pragma once
// The names of the collected marbles (MarbleInfo.name), in the order they were collected,
// as the save file holds them: besides the names, the list keeps the capacity and the
// modification counter that the earlier build's runtime list carried, so that a list
// loaded, extended and saved again gives the bytes that build wrote. Growth follows that
// list: the first Add makes room for 4 names, a full list doubles; every Add counts one
// modification. A value type; the story manager owns the live list.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Nomvale::SaveSystem {

class CollectedMarbleList {
public:
    // The most slots the runtime's list can have.
    static constexpr std::int32_t kMaxCapacity = 0x7FEFFFFF;

    // A new empty list: no room yet, no modification.
    CollectedMarbleList() = default;
    // A new list with these names added one after another.
    CollectedMarbleList(std::initializer_list<std::string_view> names);

    // A list as a file stores it: `names` in the first slots of `capacity`; nothing when
    // the numbers cannot describe one (more names than slots, a capacity out of range).
    static std::optional<CollectedMarbleList> FromStored(std::vector<std::string> names, std::int32_t capacity,
                                                         std::int32_t version);

    // Appends `name`, duplicates included, as the runtime's list does.
    void Add(std::string name);
    // Appends `name` unless the list holds it (exact, case-sensitive); true if added.
    bool AddIfMissing(std::string_view name);
    bool Contains(std::string_view name) const;

    std::span<const std::string> names() const { return names_; }
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    // Number of slots, at least size().
    std::int32_t capacity() const { return capacity_; }
    // Modification counter; wraps around like a 32-bit signed integer.
    std::int32_t version() const { return version_; }

    bool operator==(const CollectedMarbleList&) const = default;

private:
    std::vector<std::string> names_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace Nomvale::SaveSystem
