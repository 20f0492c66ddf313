#pragma once
// The engine: owns the clock and time, the scene, routines, delayed calls, async steps,
// tweens, the settings store, the assets and the plugged-in systems, and runs one frame
// per step(). One engine exists at a time; Engine::current() reaches it from code that
// has no object at hand (async steps, managers).
//
// Lifecycle: construct with options and a clock, load the scene, call scene().awaken(),
// then step() once per frame until quitRequested(). Destruction tears the scene down
// (OnDisabled/OnDestroyed) and frees pending routines and async steps.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/schedule/AsyncScheduler.h"
#include "platform/schedule/DelayedCalls.h"
#include "platform/schedule/RoutineScheduler.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenManager.h"

namespace platform {

struct EngineOptions {
    bool headless = true;
    // Folder for every file the game writes; empty: SDL's preference path for the app.
    std::filesystem::path dataDir;
    // Content folder; empty: AssetStore::defaultContentRoot().
    std::filesystem::path contentDir;
    std::optional<std::uint64_t> seed;
    // Keep settings in memory only (tests).
    bool volatileSettings = false;
};

class Engine {
public:
    Engine(EngineOptions options, std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();
    // The data folder a run with these options writes to.
    static std::filesystem::path dataFolderFor(const EngineOptions& options);
    // Creates `folder` (and its parents) when missing; false, with the reason in `why`, when
    // it cannot be made or is not a folder. The engine keeps its settings in memory then.
    static bool makeDataFolder(const std::filesystem::path& folder, std::string& why);

    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Clock& clock() { return *clock_; }
    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    AsyncScheduler& async() { return async_; }
    TweenManager& tweens() { return tweens_; }
    SettingsStore& settings() { return settings_; }
    AssetStore& assets() { return assets_; }
    Random& random() { return Random::shared(); }
    Random& effectsRandom() { return Random::effects(); }

    // Systems: added once at start-up, in frame order.
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Runs one frame.
    void step();
    // Runs frames until `seconds` of real (clock) time have passed.
    void runFor(double seconds);

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

private:
    EngineOptions options_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<Clock> clock_;
    Time time_;
    RoutineScheduler routines_;
    DelayedCalls delayed_;
    AsyncScheduler async_;
    TweenManager tweens_;
    SettingsStore settings_;
    AssetStore assets_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unique_ptr<Scene> scene_;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
};

}  // namespace platform
