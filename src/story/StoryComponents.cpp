/*
 * Makes the story manager and the two page types known to the global component registry, then
 * publishes the manager methods that can be called by name. The types are added without a name
 * argument, whereas each method gets an explicit string.
 */
#include "story/StoryComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "story/StoryBase.h"
#include "story/StoryManager.h"
#include "story/StoryScreen.h"

namespace Nomvale {

void RegisterStoryComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<StoryManager::StoryManager>();
    registry.add<UI::Story::StoryBase>();
    registry.add<UI::Story::StoryScreen>();

    // The story steps that scene buttons may call.
    using Manager = StoryManager::StoryManager;
    // These strings are the keys for the calls and are independent of the C++ identifiers:
    // renaming a method does not change its key, and a changed key no longer matches the calls
    // authored with the old one.
    platform::CallableMethods::add<Manager>("StoryManager.OpenStoryPage", &Manager::OpenStoryPage);
    platform::CallableMethods::add<Manager>("StoryManager.NextStory", &Manager::NextStory);
    platform::CallableMethods::add<Manager>("StoryManager.PrevStory", &Manager::PrevStory);
    platform::CallableMethods::add<Manager>("StoryManager.OpenMyPlateLearning", &Manager::OpenMyPlateLearning);
    platform::CallableMethods::add<Manager>("StoryManager.CloseAllStory", &Manager::CloseAllStory);
    platform::CallableMethods::add<Manager>("StoryManager.LeaveStory", &Manager::LeaveStory);
    platform::CallableMethods::add<Manager>("StoryManager.SaveMarblesData", &Manager::SaveMarblesData);
}

}  // namespace Nomvale
