#pragma once
// The story carousel as the game runs it: a headless engine with the whole platform, the
// real content and the test scene tests/data/scenes/carousel.json (the managers, the home
// screen and the carousel screen file). The carousel's story-manager hooks are replaced by
// a recorder of the openings asked for.

#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "audio/SoundManager.h"
#include "collection/FoodMarbleTableScreen.h"
#include "platform/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/scene/ComponentRegistry.h"
#include "settings/localization/LocalizationService.h"
#include "shell/Panel.h"
#include "shell/PanelManager.h"
#include "story/carousel/CardsForTable.h"
#include "story/carousel/CarouselComponents.h"
#include "story/carousel/CarouselStoryLink.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/carousel/swipe.h"
#include "story/content/ContentSet.h"
#include "story/content/LoadedContent.h"

namespace nvtest {}  // namespace nvtest

namespace nvtest {

using Nomvale::UI::FoodMarbleInfo::FoodMarbleTableScreen;

class CarouselTest : public EngineTest {
protected:
    static constexpr const char* kScreen = "Canvas/StorySelectionScreen";
    static constexpr const char* kRow = "Canvas/StorySelectionScreen/joinTableScrlrect/Row";

    void SetUp() override {
        createEngine(testOptions(5));
        ASSERT_NO_FATAL_FAILURE(installPlatform());
        std::string error;
        ASSERT_TRUE(Nomvale::InstallGame(*engine, error)) << error;
        Nomvale::RegisterCarouselComponents();
        Link::openStory = [this](int story, int afterMs) {
            opened.push_back(story);
            openedAfterMs.push_back(afterMs);
        };
        ASSERT_NO_FATAL_FAILURE(loadScene("carousel.json"));
        Nomvale::StartGame(*engine);
        Sound().isSoundEnabled(true);
        Sound().isVocalEnabled(true);
        // Panels register after 0.1 s; the opening animation takes about a second.
        frames(90);
        Nomvale::UI::PanelManager::ShowPanel<Nomvale::UI::StorySelectionScreen>(true);
        frames(2);
        platform::Log::ClearCaptured();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Link::Reset();
    }

    using Link = Nomvale::UI::Story::CarouselStoryLink;

    Nomvale::UI::swipe& Swipe() { return *At(kRow).getComponent<Nomvale::UI::swipe>(); }
    Nomvale::UI::Story::CardsForTable& Card(int i) {
        return *Swipe().cardsForTable.at(static_cast<std::size_t>(i)).get();
    }
    Nomvale::UI::StorySelectionScreen& Screen() {
        return *At(kScreen).getComponent<Nomvale::UI::StorySelectionScreen>();
    }
    Nomvale::SoundManager& Sound() { return *Nomvale::SoundManager::inst.get(); }
    const Nomvale::ContentSet& Content() { return *Nomvale::LoadedContent::Of(*engine); }
    static bool Blocked(const Nomvale::UI::Story::CardsForTable& card) { return card.blocker->enabled(); }
    static std::string TopPanel() {
        const auto top = Nomvale::UI::PanelManager::GetTopPanel();
        if (!top) return "";
        return std::string(top->shortName());
    }

    std::vector<int> opened;         // stories asked to open
    std::vector<int> openedAfterMs;  // and after how long
};

}  // namespace nvtest
