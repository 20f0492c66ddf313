// The effects as the editor places them: a story scene with stars, fire, shooting stars and
// a spinning gear, and a page with its read-along text, loaded from a scene file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SceneLoader.h"
#include "platform/Transform.h"
#include "platform/render/Label.h"
#include "platform/render/SpriteRenderer.h"
#include "story/EffectsComponents.h"
#include "story/HighlightTextOnTime.h"
#include "story/StoryEffectsContext.h"

namespace {

using Nomvale::UI::Story::HighlightTextOnTime;
using Nomvale::UI::Story::StoryEffectsContext;

// Makes its own engine and takes the objects from a scene file, so the components are wired by the
// loader and not by test code. The order in SetUp matters: platform, component classes, hook,
// load, awaken.
class StoryEffectsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::EngineOptions o;
        o.headless = true;
        o.volatileSettings = true;
        // The process id keeps test processes running at the same time out of each other's data
        // folder.
        o.dataDir = std::filesystem::temp_directory_path() / ("nomvale-effects-test-" + std::to_string(::getpid()));
        // A fixed seed, together with the fixed clock, makes the random parts of the effects the
        // same on each run.
        o.seed = 3;
        engine = std::make_unique<platform::Engine>(o, std::make_unique<platform::FixedClock>());
        std::string error;
        ASSERT_TRUE(platform::installPlatform(*engine, platform::PlatformConfig{}, error)) << error;
        // The loader builds components from their type names, so the classes must be in the global
        // registry before the file is loaded.
        Nomvale::RegisterEffectsComponents();
        // Without the voice the page's text is stepped with NextText, as the second test does.
        StoryEffectsContext::vocalEnabled = [] { return false; };
        platform::SceneLoader loader(engine->scene(), engine->assets(), platform::ComponentRegistry::global());
        const bool loaded = loader.load(std::filesystem::path(NOMVALE_TEST_DATA_DIR) / "scenes" / "story_effects.json");
        std::string problems;
        for (const std::string& e : loader.errors()) problems += e + "\n";
        ASSERT_TRUE(loaded) << problems;
        engine->scene().awaken();
    }
    void TearDown() override {
        StoryEffectsContext::Reset();
        // The engine goes while the log is still quiet; echo is process-wide and is switched back
        // on for the tests that follow.
        engine.reset();
        platform::Log::SetEcho(true);
    }
    platform::GameObject& At(const char* path) {
        platform::GameObject* o = engine->scene().find(path);
        // A wrong path ends the test with the path in the message instead of a null dereference.
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(StoryEffectsSceneTest, TheStorySceneTwinklesFlickersAndSpins) {
    frames(120);  // two seconds
    int fading = 0;
    for (const char* star : {"StoryScene/star0", "StoryScene/star1", "StoryScene/star2"})
        if (At(star).getComponent<platform::SpriteRenderer>()->color().a < 1) ++fading;
    // The stars need not be faded at the same moment, so one of the three below full alpha is
    // enough.
    EXPECT_GT(fading, 0);
    EXPECT_NE(At("StoryScene/fireParts0").transform().localScale().x, 1.0f);
    // The gear turns by 2 on each frame, whatever the frame's length, which makes 240 after 120
    // frames.
    EXPECT_NEAR(At("StoryScene/gear").transform().localRotation(), 2.0f * 120, 1e-3f);
    const bool shooting = At("StoryScene/fallingStars0").activeSelf() || At("StoryScene/fallingStars1").activeSelf();
    EXPECT_TRUE(shooting);
}

TEST_F(StoryEffectsSceneTest, ThePageFindsItsNextButtonAndShowsItsText) {
    platform::GameObject& page = At("Canvas/Page");
    page.setActive(true);
    auto* text = page.getComponent<HighlightTextOnTime>();
    ASSERT_NE(text, nullptr);
    // The loaded page must end up with its own child button, not just any object of that name.
    EXPECT_EQ(text->nextButton.get(), &At("Canvas/Page/nextButton"));
    EXPECT_EQ(text->InitString, "One two three");
    EXPECT_EQ(At("Canvas/Page/MeshText").getComponent<platform::Label>()->text(), "One two three ");
    // All three words are already on screen in one chunk, so the first press finds nothing further
    // and reports the end.
    EXPECT_TRUE(text->NextText());
}

}  // namespace
