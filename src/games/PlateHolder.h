#pragma once
// One section of the plate game's plate: a row of picture slots (Images) that fill up in
// order, one per marble placed on the section. The plate game resets every section when it
// starts. A section holds as many marbles as it has slots; a placement beyond that is a
// content error, logged and skipped.

#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Image;
}

namespace Nomvale::Games {

class PlateHolder : public platform::Behaviour {
public:
    int activeMarbles = 0;
    std::vector<platform::Ref<platform::Image>> Images;

    void visitFields(platform::FieldVisitor& v) override;

    // Shows `s` in the next free slot and activates it.
    void SetMarbleActive(const platform::Sprite* s);
    // Hides every slot; the next placement fills slot 0.
    void ResetImages();
};

}  // namespace Nomvale::Games
