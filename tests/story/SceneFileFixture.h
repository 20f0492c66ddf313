#pragma once
// Tests of authored scene files: the test engine with the whole platform installed, the
// test's component classes registered, and a scene from tests/data/scenes/ loaded and awake;
// or the shipped game itself, installed, loaded and started as the game starts.

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/EngineFixture.h"

namespace nvtest {

class SceneFileTest : public EngineTest {
protected:
    void SetUp() override {}  // the engine is made by loadScene
    // Call through ASSERT_NO_FATAL_FAILURE from SetUp. `file`: under tests/data/scenes/, or
    // an absolute path.
    void loadScene(const std::string& file, const std::function<void()>& registerComponents, std::uint64_t seed = 1) {
        createEngine(testOptions(seed));
        ASSERT_NO_FATAL_FAILURE(installPlatform());
        registerComponents();
        ASSERT_NO_FATAL_FAILURE(EngineTest::loadScene(file));
    }
    // The game's components installed, `file` (the shipped game scene by default) loaded and
    // the game started; no frame run yet. Call through ASSERT_NO_FATAL_FAILURE from SetUp.
    void startGame(const std::string& file = std::string(NOMVALE_CONTENT_DIR) + "/scenes/game.json") {
        ASSERT_NO_FATAL_FAILURE(loadScene(file, [this] {
            std::string error;
            ASSERT_TRUE(Nomvale::InstallGame(*engine, error)) << error;
        }));
        Nomvale::StartGame(*engine);
    }
};

}  // namespace nvtest
