/*
 * Fills a row of picture slots from index 0 upward, with activeMarbles serving as both the number
 * placed and the index of the next slot. A reset hides the pictures and rewinds that counter.
 */
#include "games/PlateHolder.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"

namespace Nomvale::Games {

void PlateHolder::visitFields(platform::FieldVisitor& v) {
    v("activeMarbles", activeMarbles);
    v("Images", Images);
}

void PlateHolder::SetMarbleActive(const platform::Sprite* s) {
    if (activeMarbles < 0 || static_cast<std::size_t>(activeMarbles) >= Images.size()) {
        platform::Log::Error("PlateHolder: no free slot on " + gameObject().name() + " for marble " +
                             std::to_string(activeMarbles + 1));
        return;
    }
    if (platform::Image* slot = Images[static_cast<std::size_t>(activeMarbles)].get()) {
        slot->setSprite(s);
        slot->gameObject().setActive(true);
    }
    // Advances even when the slot's reference is empty, so later pictures keep their own index.
    ++activeMarbles;
}

void PlateHolder::ResetImages() {
    for (const auto& image : Images)
        if (platform::Image* slot = image.get()) slot->gameObject().setActive(false);
    activeMarbles = 0;
}

}  // namespace Nomvale::Games
