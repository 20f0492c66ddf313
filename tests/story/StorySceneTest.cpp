// The authored scene of story 2 (content/scenes/stories/Story2.json), loaded with the
// managers as the game scene holds them: five pages wired to the story manager, the first
// without a previous step, and the characters' timed loop change once a page is shown.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SceneFileFixture.h"
#include "audio/AudioComponents.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SceneLoader.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "settings/SettingsComponents.h"
#include "shell/ShellComponents.h"
#include "story/StoryBase.h"
#include "story/StoryComponents.h"
#include "story/StoryManager.h"

namespace {

using Nomvale::StoryManager::StoryManager;
using Nomvale::UI::Story::StoryBase;

class StorySceneTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadScene("story.json", [] {
            Nomvale::UI::RegisterShellComponents();
            Nomvale::RegisterAudioComponents();
            Nomvale::RegisterSettingsComponents();
            Nomvale::RegisterStoryComponents();
        }));
        frames(12);
    }
    platform::GameObject& Page(int p) const {
        platform::GameObject* page = engine->scene().find("Canvas/Story2/Page" + std::to_string(p));
        EXPECT_NE(page, nullptr);
        return *page;
    }
};

TEST_F(StorySceneTest, PagesAreWiredAndOnlyTheFirstLacksAPreviousStep) {
    StoryManager* manager = StoryManager::instance.get();
    ASSERT_NE(manager, nullptr);
    manager->OpenStory(1);
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        platform::GameObject& page = Page(p);
        EXPECT_EQ(page.activeSelf(), p == 0);
        page.setActive(true);  // created on first activation
        StoryBase* base = page.getComponent<StoryBase>();
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->homeButton && base->nextButton && base->storyText && base->nextIcon);
        EXPECT_EQ(static_cast<bool>(base->previousButton), p > 0);
        page.setActive(p == 0);
    }
    Page(0).getComponent<StoryBase>()->nextButton->onClick().Raise();
    EXPECT_FALSE(Page(0).activeSelf());
    EXPECT_TRUE(engine->scene().find("game1Gobble")->activeSelf());
    EXPECT_EQ(manager->pageNO, 1);
}

TEST_F(StorySceneTest, ShownPageStopsTheLeftHipposLoopAtItsTime) {
    StoryManager::instance->OpenStory(1);
    StoryBase& page = *Page(0).getComponent<StoryBase>();
    platform::SkeletonGraphic* left = engine->scene().find("Canvas/Story2/Page0/hippoLeft")->getComponent<platform::SkeletonGraphic>();
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->loop());
    page.Show();
    for (int i = 0; i < 60 * 4 && page.IsTicking() + (i < 10); ++i) engine->step();
    EXPECT_FALSE(page.IsTicking());
    EXPECT_FALSE(left->loop());
}

}  // namespace
