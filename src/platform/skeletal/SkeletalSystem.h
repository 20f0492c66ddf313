#pragma once
// Skeletal animation of the engine, plugged in as an EngineSystem: keeps the parsed
// skeleton files (each read once per run and shared by the characters that use it) and
// advances every enabled character in afterUpdate, after the game's updates, routines and
// tweens and before drawing, by the frame's scaled time (so the global time scale 0
// freezes characters too).
//
// Owned by the engine; characters register while they are enabled, so install it
// (installSkeletal) before the scene is loaded.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"

namespace platform {

class Engine;
class SkeletonData;
class SkeletonPlayer;
class TextAsset;
struct PlatformConfig;

class SkeletalSystem final : public EngineSystem {
public:
    // The parsed skeleton of a file under content/ (a TextAsset of the engine's store), or
    // nullptr after logging what is wrong with it (once per file).
    std::shared_ptr<const SkeletonData> skeleton(Engine& engine, const TextAsset& file);

    void add(SkeletonPlayer& player);
    void remove(SkeletonPlayer& player);

    void afterUpdate(Engine& engine) override;

private:
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
    std::vector<SkeletonPlayer*> players_;
    std::vector<SkeletonPlayer*> scratch_;
};

// Registers SkeletonAnimation and SkeletonGraphic and adds the SkeletalSystem.
void installSkeletal(Engine& engine, const PlatformConfig& config);

}  // namespace platform
