#pragma once
// The marbles of one game page as the story's schedule lists them: name and colour, in
// schedule order. GameSoundData::SetData copies them index by index into marbleAssets.

#include <vector>

#include "story/content/MarbleInfo.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct MarbleSchedlue {
    std::vector<MarbleInfo> marbles;

    bool operator==(const MarbleSchedlue&) const = default;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
