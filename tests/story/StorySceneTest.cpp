// The authored scenes of the four stories (content/scenes/stories/), loaded with the
// managers and the content as the game holds them: every page wired to the story manager
// and to its read-along text, chunk counts that fit the page text, and the characters'
// timed loop change once a page is shown.

#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "story/HighlightTextOnTime.h"
#include "story/SceneFileFixture.h"
#include "story/StoryBase.h"
#include "story/StoryManager.h"
#include "story/content/ContentSet.h"
#include "story/content/WordTimingFile.h"
#include "story/effects/PulsingEffect.h"

namespace {

using Nomvale::StoryManager::StoryManager;
using Nomvale::UI::Story::HighlightTextOnTime;
using Nomvale::UI::Story::StoryBase;

class StorySceneTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadScene("story.json", [this] {
            std::string error;
            ASSERT_TRUE(Nomvale::InstallGame(*engine, error)) << error;
        }));
        Nomvale::StartGame(*engine);
        frames(12);
    }
    platform::GameObject& Page(int s, int p) const {
        return At("Canvas/Story" + std::to_string(s + 1) + "/Page" + std::to_string(p));
    }
};

TEST_F(StorySceneTest, EveryPageIsWiredToTheStoryAndItsReadAlongText) {
    const auto& stories = Nomvale::GameContent(*engine)->storyData.stories;
    ASSERT_EQ(stories.size(), 4u);
    for (int s = 0; s < 4; ++s) {
        for (int p = 0; p < 5; ++p) {
            SCOPED_TRACE("story " + std::to_string(s + 1) + " page " + std::to_string(p));
            platform::GameObject& page = Page(s, p);
            EXPECT_FALSE(page.activeSelf());
            page.setActive(true);  // created on first activation
            const StoryBase* base = page.getComponent<StoryBase>();
            const HighlightTextOnTime* text = page.getComponent<HighlightTextOnTime>();
            ASSERT_TRUE(base && text);
            EXPECT_TRUE(base->homeButton && base->nextButton && base->previousButton && base->storyText &&
                        base->nextIcon);
            EXPECT_EQ(base->textSyncer.get(), text);
            EXPECT_EQ(text->MeshText.get(), base->storyText.get());
            ASSERT_TRUE(text->nextIcon);
            EXPECT_EQ(&text->nextIcon->gameObject(), base->nextIcon.get());
            EXPECT_EQ(text->prevButton.get(), &base->previousButton->gameObject());
            EXPECT_GE(text->speakingHippos.size(), p == 4 ? 4u : 2u);
            ASSERT_NE(text->textAsset, nullptr);
            // The authored sentence counts cover the English page text exactly.
            const Nomvale::StoryPageObject& record = stories[s].storyPages[p];
            const auto words = Nomvale::WordTimingFile::SplitWords(platform::localize(record.storyText));
            const int counted =
                std::accumulate(text->initialSentencesCount->begin(), text->initialSentencesCount->end(), 0);
            EXPECT_EQ(counted, static_cast<int>(words.size()));
            page.setActive(false);
        }
    }
}

TEST_F(StorySceneTest, FirstPageStartsWithoutPreviousAndNextLeadsToTheGobbleSession) {
    StoryManager& manager = *StoryManager::instance.get();
    manager.OpenStory(1);
    frames(2);
    platform::GameObject& previous = At("Canvas/Story2/Page0/previousButton");
    EXPECT_FALSE(previous.activeSelf());
    // Next leaves the page for the gobble session of game page 0.
    Page(1, 0).getComponent<StoryBase>()->nextButton->onClick().Raise();
    EXPECT_FALSE(Page(1, 0).activeSelf());
    EXPECT_TRUE(At("game1Gobble").activeSelf());
    EXPECT_EQ(manager.pageNO, 1);
}

TEST_F(StorySceneTest, ShownPageStopsTheHerosLoopAtItsTime) {
    StoryManager::instance->OpenStory(1);
    StoryBase& page = *Page(1, 0).getComponent<StoryBase>();
    platform::SkeletonGraphic* hero = At("Canvas/Story2/Page0/hippo0").getComponent<platform::SkeletonGraphic>();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->loop());
    page.Show();
    for (int i = 0; i < 60 * 4 && page.IsTicking() + (i < 10); ++i) engine->step();
    EXPECT_FALSE(page.IsTicking());
    EXPECT_FALSE(hero->loop());
}

}  // namespace
