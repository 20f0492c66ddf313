#pragma once
// Content asset (records/MarbleCatalogue.json): every distinct marble of the game, one
// entry per name, as the authoring tool's catalogue step collects them from the pages of
// all stories (nomvale-author check-marbles). The food marble info screen lists it per
// food group. Loaded once, read-only; a content folder without the file has an empty one.

#include <vector>

#include "story/content/MarbleAsset.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct MarbleCatalogue {
    std::vector<MarbleAsset> marbleAssets;

    // The record's fields, as content files hold them (RecordFields.cpp).
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
