#pragma once
// A problem found by the authoring tools in one marble of one page: what is missing
// ("FoodIcon", "MarbleIcon", "Sound", "Smoothie" for the picture named marbleToFind,
// "Count" for a page without 18 marbles, or empty for a name that found no marble
// picture), the name as found, and the author's correction (empty: none). s, p and n are
// the story index, game page index and the marble's index within the page.

#include <string>

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct IncorrectData {
    std::string missingType;
    std::string inCorrectString;
    std::string correctString;
    int s = 0;
    int p = 0;
    int n = 0;

    bool operator==(const IncorrectData&) const = default;

    // Its fields in the tool's state file (records/FindVocals.json), in this order.
    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
