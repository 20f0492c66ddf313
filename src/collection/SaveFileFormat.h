#pragma once
// The bytes of the collection save file: one SaveData record in MS-NRBF, laid out as the
// earlier build's runtime formatter wrote it (class "SaveData" of library
// "Assembly-CSharp", member "collectedMarble" holding null or a runtime list of strings
// with its slot array, count and modification counter). Write gives exactly those bytes;
// Read takes nothing else. Read trusts no declared length: it never allocates more than
// the input holds, never recurses, and reports why a stream was refused.
// Pure functions on memory; no files, no logging.

#include <optional>
#include <string>
#include <string_view>

#include "collection/SaveData.h"

namespace Nomvale::SaveSystem {

class SaveFileFormat {
public:
    static constexpr std::string_view kClassName = "SaveData";
    static constexpr std::string_view kLibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kMemberName = "collectedMarble";
    static constexpr std::string_view kListTypeName =
        "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";

    // The stream for `data`, byte for byte as the earlier build wrote it.
    static std::string Write(const SaveData& data);
    // The record in `bytes`, or nothing (and the reason in `why`) for any other content.
    static std::optional<SaveData> Read(std::string_view bytes, std::string* why = nullptr);
};

}  // namespace Nomvale::SaveSystem
