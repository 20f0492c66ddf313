#include "audio/StoryPosition.h"

#include "story/StoryManager.h"

namespace Nomvale {

std::optional<StoryPosition> CurrentStoryPosition() {
    const StoryManager::StoryManager* manager = StoryManager::StoryManager::instance.get();
    if (!manager) return std::nullopt;
    return StoryPosition{manager->storyNO, manager->pageNO};
}

}  // namespace Nomvale
