/*
 * Binds both record types to the field visitor by name; renaming a key disconnects data stored
 * under it.
 */
#include "collection/MarbleInfoData.h"

#include "platform/serialize/FieldVisitor.h"

namespace Nomvale {

void FoodMarbleInfo::visitFields(platform::FieldVisitor& v) {
    v("nameOfMarble", nameOfMarble);
    v("marbleImage", marbleImage);
}

void MarbleInfoData::visitFields(platform::FieldVisitor& v) { v("foodMarbleInfos", foodMarbleInfos); }

}  // namespace Nomvale
