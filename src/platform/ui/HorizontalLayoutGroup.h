#pragma once
// Lays out its object's active children left to right (LinearLayoutGroup.h).

#include "platform/ui/LinearLayoutGroup.h"

namespace platform {

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace platform
