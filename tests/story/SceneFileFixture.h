#pragma once
// Tests of authored scene files: a headless engine with the whole platform installed, the
// test's component classes registered, and a scene from tests/data/scenes/ loaded and awake.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/SceneLoader.h"

namespace nvtest {

class SceneFileTest : public ::testing::Test {
protected:
    // Call through ASSERT_NO_FATAL_FAILURE from SetUp. `file`: under tests/data/scenes/, or
    // an absolute path.
    void loadScene(const std::string& file, const std::function<void()>& registerComponents, std::uint64_t seed = 1) {
        platform::Log::SetEcho(false);
        platform::EngineOptions o;
        o.headless = true;
        o.volatileSettings = true;
        o.dataDir = std::filesystem::temp_directory_path() / ("nomvale-scenefile-test-" + std::to_string(::getpid()));
        o.seed = seed;
        engine = std::make_unique<platform::Engine>(o, std::make_unique<platform::FixedClock>());
        std::string error;
        ASSERT_TRUE(platform::installPlatform(*engine, platform::PlatformConfig{}, error)) << error;
        registerComponents();
        platform::SceneLoader loader(engine->scene(), engine->assets(), platform::ComponentRegistry::global());
        const std::filesystem::path path(file);
        const bool loaded =
            loader.load(path.is_absolute() ? path : std::filesystem::path(NOMVALE_TEST_DATA_DIR) / "scenes" / path);
        std::string problems;
        for (const std::string& e : loader.errors()) problems += e + "\n";
        ASSERT_TRUE(loaded) << problems;
        engine->scene().awaken();
    }
    void TearDown() override {
        engine.reset();
        platform::Log::SetEcho(true);
    }
    platform::GameObject& At(const std::string& path) const {
        platform::GameObject* o = engine->scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }

    std::unique_ptr<platform::Engine> engine;
};

}  // namespace nvtest
