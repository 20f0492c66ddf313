#pragma once
// The test fixture that builds an engine; every fixture that needs one extends it. The
// engine is headless, on a fixed clock (1/60 s by default), with its own data folder and a
// fixed seed, and writes its log lines to the capture instead of the console.
//   By default SetUp builds one with an awake, empty scene. A fixture that needs more
// overrides SetUp and calls the steps in their order: createEngine(options) (from
// testOptions(), changed as needed), then installs systems (installPlatform() for all of
// them), then loadScene(file) or awaken(). TearDown destroys the engine.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/PlatformConfig.h"
#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/SceneLoader.h"

namespace nvtest {

class EngineTest : public ::testing::Test {
protected:
    // Headless, settings kept in memory, the data folder of this test process, `seed`.
    static platform::EngineOptions testOptions(std::uint64_t seed = 7) {
        platform::EngineOptions o;
        o.headless = true;
        o.volatileSettings = true;
        o.dataDir = std::filesystem::temp_directory_path() / ("nomvale-test-" + std::to_string(::getpid()));
        o.seed = seed;
        return o;
    }

    void SetUp() override {
        createEngine(testOptions());
        awaken();
    }
    void TearDown() override {
        engine.reset();
        platform::Log::SetEcho(true);
    }

    // A new engine (the previous one is destroyed first) whose scene is not awake yet. The
    // log capture starts empty with the test's first engine and runs on across the others.
    void createEngine(const platform::EngineOptions& options, float frameSeconds = 1.0f / 60.0f) {
        engine.reset();
        if (!engineMade_) platform::Log::ClearCaptured();
        engineMade_ = true;
        platform::Log::SetEcho(false);
        engine = std::make_unique<platform::Engine>(options, std::make_unique<platform::FixedClock>(frameSeconds));
    }
    // Every platform system, as the game installs them. Call through ASSERT_NO_FATAL_FAILURE.
    void installPlatform(const platform::PlatformConfig& config = {}) {
        std::string error;
        ASSERT_TRUE(platform::installPlatform(*engine, config, error)) << error;
    }
    // Loads `file` (under tests/data/scenes/, or an absolute path) with the global component
    // registry and wakes the scene; the loader's problems fail the test. Call through
    // ASSERT_NO_FATAL_FAILURE.
    void loadScene(const std::string& file) {
        platform::SceneLoader loader(engine->scene(), engine->assets(), platform::ComponentRegistry::global());
        const std::filesystem::path path(file);
        const bool loaded =
            loader.load(path.is_absolute() ? path : std::filesystem::path(NOMVALE_TEST_DATA_DIR) / "scenes" / path);
        std::string problems;
        for (const std::string& e : loader.errors()) problems += e + "\n";
        ASSERT_TRUE(loaded) << problems;
        awaken();
    }
    void awaken() { engine->scene().awaken(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    platform::Scene& scene() { return engine->scene(); }
    // The scene object at a path from the root; throws when there is none.
    platform::GameObject& At(const std::string& path) const {
        platform::GameObject* o = engine->scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    std::vector<std::string> journal;  // outlives the engine's teardown calls
    std::unique_ptr<platform::Engine> engine;

private:
    bool engineMade_ = false;
};

// A behaviour that writes its lifecycle calls into a shared journal.
class Recorder : public platform::Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void OnCreated() override { note("created"); }
    void OnEnabled() override { note("enabled"); }
    void Start() override { note("start"); }
    void Update() override { ++updates; }
    void OnDisabled() override { note("disabled"); }
    void OnDestroyed() override { note("destroyed"); }
    int updates = 0;

private:
    void note(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

}  // namespace nvtest
