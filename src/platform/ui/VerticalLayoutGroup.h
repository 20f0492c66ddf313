#pragma once
// Lays out its object's active children top to bottom (LinearLayoutGroup.h).

#include "platform/ui/LinearLayoutGroup.h"

namespace platform {

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace platform
