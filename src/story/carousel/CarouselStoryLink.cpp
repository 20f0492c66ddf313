/*
 * Supplies the default hooks that tie the carousel to the story manager and forwards the
 * carousel's calls through whichever hooks are set. Stories are handed out as a pointer to the
 * owner's list, not as a copy, so callers must not outlive that owner with it.
 */
#include "story/carousel/CarouselStoryLink.h"

#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "shell/ManagerFactory.h"
#include "story/StoryManager.h"
#include "story/content/ContentSet.h"
#include "story/content/LoadedContent.h"

namespace Nomvale::UI::Story {

namespace {

using Nomvale::StoryManager::StoryManager;

// The story manager's stories; while it has none set, the content records it is given.
const std::vector<StoryData>* ManagerStories() {
    if (const StoryManager* manager = Utils::ManagerFactory::Get<StoryManager>(); manager && manager->storyData)
        return &manager->storyData->stories;
    // currentOrNull lets this be asked while no engine exists; the answer is then null.
    const platform::Engine* engine = platform::Engine::currentOrNull();
    const ContentSet* content = engine ? LoadedContent::Of(*engine) : nullptr;
    return content ? &content->storyData.stories : nullptr;
}

void ManagerOpenStory(int storyIndex, int afterMs) {
    if (StoryManager* manager = Utils::ManagerFactory::Get<StoryManager>())
        manager->OpenStoryAfter(storyIndex, afterMs);
    else
        platform::Log::Warning("Story carousel: no story manager to open story " + std::to_string(storyIndex));
}

}  // namespace

CarouselStoryLink::StoriesHook CarouselStoryLink::stories = ManagerStories;
CarouselStoryLink::OpenStoryHook CarouselStoryLink::openStory = ManagerOpenStory;

// An emptied hook counts as having no stories; calling an empty std::function would throw.
const std::vector<StoryData>* CarouselStoryLink::Stories() { return stories ? stories() : nullptr; }

void CarouselStoryLink::OpenStory(int storyIndex, int afterMs) {
    if (openStory) openStory(storyIndex, afterMs);
}

// Must name the same defaults as the initializers of the two hooks above.
void CarouselStoryLink::Reset() {
    stories = ManagerStories;
    openStory = ManagerOpenStory;
}

}  // namespace Nomvale::UI::Story
