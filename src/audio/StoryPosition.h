#pragma once
// The story and page the story manager is at, as the sound manager reads them for the
// mini-game voice-overs. The story manager publishes where it is while it lives
// (SetStoryPositionSource); audio reads it here without depending on the story folder.

#include <functional>
#include <optional>

namespace Nomvale {

struct StoryPosition {
    int storyNO = 0;  // story index 0..3
    int pageNO = 0;   // page index 0..4
};

using StoryPositionSource = std::function<StoryPosition()>;

// Set by the story manager when it is created; an empty source when it is destroyed.
void SetStoryPositionSource(StoryPositionSource source);

// None while no story manager publishes its position.
std::optional<StoryPosition> CurrentStoryPosition();

}  // namespace Nomvale
