#pragma once
// A headless engine on the fixed 1/60 s clock with an awake, empty scene, for tests.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"

namespace nvtest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::ClearCaptured();
        platform::Log::SetEcho(false);
        platform::EngineOptions o;
        o.headless = true;
        o.volatileSettings = true;
        o.dataDir = std::filesystem::temp_directory_path() / ("nomvale-test-" + std::to_string(::getpid()));
        o.seed = 7;
        engine = std::make_unique<platform::Engine>(o, std::make_unique<platform::FixedClock>());
        engine->scene().awaken();
    }
    void TearDown() override {
        engine.reset();
        platform::Log::SetEcho(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    platform::Scene& scene() { return engine->scene(); }
    std::vector<std::string> journal;  // outlives the engine's teardown calls
    std::unique_ptr<platform::Engine> engine;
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
