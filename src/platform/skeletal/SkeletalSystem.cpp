/*
 * Hands out parsed skeletons from a cache keyed by file path and steps the registered players once
 * per frame. Installing it also registers the two components that play skeletons.
 */
#include "platform/skeletal/SkeletalSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/PlatformConfig.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonGraphic.h"

namespace platform {

std::shared_ptr<const SkeletonData> SkeletalSystem::skeleton(Engine& engine, const TextAsset& file) {
    if (auto it = cache_.find(file.path); it != cache_.end()) return it->second;
    std::vector<std::string> errors;
    auto data = SkeletonData::parse(file.text, file.path, &engine.assets(), errors);
    for (const std::string& e : errors) Log::Error(e);
    // A null result is cached too, so a broken file is parsed and logged once.
    cache_.emplace(file.path, data);
    return data;
}

void SkeletalSystem::add(SkeletonPlayer& player) {
    // A player listed twice would advance twice in a frame.
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void SkeletalSystem::remove(SkeletonPlayer& player) { std::erase(players_, &player); }

void SkeletalSystem::afterUpdate(Engine& engine) {
    // A completion handler may switch characters off: each is checked before its turn.
    scratch_ = players_;
    const float dt = engine.time().deltaTime();
    // The copy keeps iteration valid while players_ changes; looking the pointer up before use
    // skips a player removed meanwhile, and one added now waits for the next frame.
    for (SkeletonPlayer* p : scratch_)
        if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->advance(dt);
}

void installSkeletal(Engine& engine, const PlatformConfig&) {
    ComponentRegistry& registry = ComponentRegistry::global();
    registry.add<SkeletonAnimation>();
    registry.add<SkeletonGraphic>();
    if (!engine.system<SkeletalSystem>()) engine.addSystem(std::make_unique<SkeletalSystem>());
}

}  // namespace platform
