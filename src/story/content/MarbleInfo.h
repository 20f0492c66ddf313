#pragma once
// A marble's colour and name. The name is the marble's identity everywhere: the key of its
// localized display name (table "Marbles"), the entry of the collected-marble list and of
// the save file. Plain value.

#include <string>

#include "story/content/MarbleType.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct MarbleInfo {
    MarbleType type = MarbleType::Green;
    std::string name;

    bool operator==(const MarbleInfo&) const = default;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
