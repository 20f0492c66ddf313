#pragma once
// The story and page the story manager is at, as the sound manager reads them for the
// mini-game voice-overs. The one place that asks the story manager
// (StoryManager.instance->storyNO / pageNO).

#include <optional>

namespace Nomvale {

struct StoryPosition {
    int storyNO = 0;  // story index 0..3
    int pageNO = 0;   // page index 0..4
};

// None while the scene has no story manager.
std::optional<StoryPosition> CurrentStoryPosition();

}  // namespace Nomvale
