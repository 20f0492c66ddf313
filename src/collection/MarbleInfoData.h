#pragma once
// A content asset pairing food names with pictures: a list of FoodMarbleInfo records
// (nameOfMarble, marbleImage). Authoring data of the collection; the screens list the
// marble catalogue (MarbleCatalogue) instead. Read-only once loaded.

#include <string>
#include <vector>

#include "platform/assets/Sprite.h"

namespace platform {
class FieldVisitor;
}

namespace Nomvale {

struct FoodMarbleInfo {
    std::string nameOfMarble;
    const platform::Sprite* marbleImage = nullptr;

    void visitFields(platform::FieldVisitor& v);
};

struct MarbleInfoData {
    std::vector<FoodMarbleInfo> foodMarbleInfos;

    void visitFields(platform::FieldVisitor& v);
};

}  // namespace Nomvale
