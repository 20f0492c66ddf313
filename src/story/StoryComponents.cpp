#include "story/StoryComponents.h"

#include "platform/ComponentRegistry.h"
#include "story/StoryBase.h"
#include "story/StoryManager.h"
#include "story/StoryScreen.h"

namespace Nomvale {

void RegisterStoryComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<StoryManager::StoryManager>("StoryManager");
    registry.add<UI::Story::StoryBase>("StoryBase");
    registry.add<UI::Story::StoryScreen>("StoryScreen");
}

}  // namespace Nomvale
