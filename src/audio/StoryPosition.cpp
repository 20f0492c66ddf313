/*
 * Keeps one replaceable callback and calls it anew for each position read.
 */
#include "audio/StoryPosition.h"

#include <utility>

namespace Nomvale {

namespace {
StoryPositionSource& Source() {
    // Built on first use, so calls during static initialisation find it ready.
    static StoryPositionSource source;
    return source;
}
}  // namespace

void SetStoryPositionSource(StoryPositionSource source) { Source() = std::move(source); }

std::optional<StoryPosition> CurrentStoryPosition() {
    if (!Source()) return std::nullopt;
    return Source()();
}

}  // namespace Nomvale
