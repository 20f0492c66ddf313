#pragma once
// The names data files use for the members of an enum. Specialise for every enum that is
// read from or written to a file:
//   template <> struct EnumNames<MarbleType> { static constexpr EnumEntry entries[] = {{"Green", 0}, ...}; };

#include <string_view>

namespace platform {

struct EnumEntry {
    std::string_view name;
    int value;
};

template <class E>
struct EnumNames;

}  // namespace platform
