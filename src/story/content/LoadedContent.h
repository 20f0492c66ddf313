#pragma once
// The content records of the run, held by the engine: the game's setup reads them once
// (ContentLoader) and installs them before the scene loads; they live until the engine is
// torn down, after the scene and before the asset store whose clips and pictures the
// records point at. Read-only during play.

#include <utility>

#include "platform/Engine.h"
#include "platform/EngineSystem.h"
#include "story/content/ContentSet.h"

namespace Nomvale {

class LoadedContent final : public platform::EngineSystem {
public:
    explicit LoadedContent(ContentSet content) : content(std::move(content)) {}

    // The content installed in `engine`, or nullptr before it is (or when loading failed).
    static const ContentSet* Of(const platform::Engine& engine) {
        const LoadedContent* loaded = engine.system<LoadedContent>();
        return loaded ? &loaded->content : nullptr;
    }

    const ContentSet content;
};

}  // namespace Nomvale
