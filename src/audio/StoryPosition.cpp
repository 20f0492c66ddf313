#include "audio/StoryPosition.h"

namespace Nomvale {

std::optional<StoryPosition> CurrentStoryPosition() { return std::nullopt; }

}  // namespace Nomvale
