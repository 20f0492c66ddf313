#pragma once
// The one record of the collection save file: the collected marble names, or no list at
// all (nothing collected and no file loaded yet). Global namespace, as the file names it.

#include <optional>

#include "collection/CollectedMarbleList.h"

struct SaveData {
    std::optional<Nomvale::SaveSystem::CollectedMarbleList> collectedMarble;

    bool operator==(const SaveData&) const = default;
};
