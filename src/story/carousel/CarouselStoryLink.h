#pragma once
// Where the story carousel meets the story manager: the stories its cards show (the
// manager's storyData.stories) and the call that opens one (StoryManager.OpenStory).
// Both go through the two replaceable hooks below, so the carousel does not depend on
// how the story manager is built and tests can watch the calls.
//
// Defaults: the story manager found through ManagerFactory::Get<StoryManager>(): its
// storyData.stories (the content records the game read, while its storyData is not set)
// and its OpenStoryAfter (a warning when there is no story manager), which owns the wait
// so that leaving the carousel can cancel it. Main thread only;
// Reset() restores the defaults.

#include <functional>
#include <vector>

#include "story/content/StoryData.h"

namespace Nomvale::UI::Story {

struct CarouselStoryLink {
    using StoriesHook = std::function<const std::vector<StoryData>*()>;
    // Opens the story `afterMs` milliseconds from now (at once for 0).
    using OpenStoryHook = std::function<void(int storyIndex, int afterMs)>;

    static StoriesHook stories;
    static OpenStoryHook openStory;

    // The stories to show, or nullptr when there are none to be had.
    static const std::vector<StoryData>* Stories();
    static void OpenStory(int storyIndex, int afterMs);
    static void Reset();
};

}  // namespace Nomvale::UI::Story
