// The effects as the editor places them: a story scene with stars, fire, shooting stars and
// a spinning gear, interface stars that twinkle, and a page with its read-along text, loaded from a scene file.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/SceneLoader.h"
#include "story/HighlightTextOnTime.h"
#include "story/SceneFileFixture.h"
#include "story/effects/EffectsComponents.h"
#include "story/effects/StoryEffectsContext.h"

namespace {

using Nomvale::UI::Story::HighlightTextOnTime;
using Nomvale::UI::Story::StoryEffectsContext;

// Loads the scene file with the effects' components registered and the voice off. The assertions
// read the state the components reach by themselves as frames go by.
class StoryEffectsSceneTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadScene(
            "story_effects.json",
            [] {
                // The scene file refers to components by type, so the loader can build the effects
                // only once their types are registered.
                Nomvale::RegisterEffectsComponents();
                StoryEffectsContext::vocalEnabled = [] { return false; };
            },
            3));
    }
    void TearDown() override {
        // The voice hook is static and would otherwise stay off for tests that run later.
        StoryEffectsContext::Reset();
        SceneFileTest::TearDown();
    }
};

TEST_F(StoryEffectsSceneTest, TheStorySceneTwinklesFlickersAndSpins) {
    frames(120);  // two seconds
    // Which stars are fading at a given moment is left open, so one star below full alpha is
    // enough.
    int fading = 0;
    for (const char* star : {"StoryScene/star0", "StoryScene/star1", "StoryScene/star2"})
        if (At(star).getComponent<platform::SpriteRenderer>()->color().a < 1) ++fading;
    EXPECT_GT(fading, 0);
    EXPECT_NE(At("StoryScene/fireParts0").transform().localScale().x, 1.0f);
    // The gear turns by 2 in each frame, which makes 240 after the 120 frames run above.
    EXPECT_NEAR(At("StoryScene/gear").transform().localRotation(), 2.0f * 120, 1e-3f);
    // Either of the two will do, as the test does not fix which one is out at this moment.
    const bool shooting = At("StoryScene/fallingStars0").activeSelf() || At("StoryScene/fallingStars1").activeSelf();
    EXPECT_TRUE(shooting);
    // A page drawn in the interface twinkles its star images.
    int fadingImages = 0;
    for (const char* star : {"Canvas/Sky/star0", "Canvas/Sky/star1"})
        if (At(star).getComponent<platform::Image>()->color().a < 1) ++fadingImages;
    EXPECT_GT(fadingImages, 0);
}

TEST_F(StoryEffectsSceneTest, ThePageFindsItsNextButtonAndShowsItsText) {
    platform::GameObject& page = At("Canvas/Page");
    // The page is switched on here, and what its text component has set up by then is checked
    // without running a frame.
    page.setActive(true);
    auto* text = page.getComponent<HighlightTextOnTime>();
    ASSERT_NE(text, nullptr);
    // Compared by address: it has to be this page's own button, not another of the same name.
    EXPECT_EQ(text->nextButton.get(), &At("Canvas/Page/nextButton"));
    EXPECT_EQ(text->InitString, "One two three");
    // The label holds each word followed by a space, the last one included, unlike InitString.
    EXPECT_EQ(At("Canvas/Page/MeshText").getComponent<platform::Label>()->text(), "One two three ");
    EXPECT_TRUE(text->NextText());
}

}  // namespace
