// The text panel of every story page in the real game scene (content/scenes/game.json), at
// the screen shapes of a 4:3 tablet, a 16:9 screen and a 21:9 phone, in English and in
// French: every chunk the child is shown (the text stepped through with the voice off)
// is set at least 5.5% of the screen height, stays inside its label with the label well
// inside the panel, the panel is opaque, and no button of the page lies on it.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "audio/SoundManager.h"
#include "platform/render/Canvas.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "settings/localization/LocalizationService.h"
#include "story/HighlightTextOnTime.h"
#include "story/SceneFileFixture.h"
#include "story/StoryBase.h"
#include "story/StoryManager.h"

namespace {

using Nomvale::StoryManager::StoryManager;
using Nomvale::UI::Story::HighlightTextOnTime;
using Nomvale::UI::Story::StoryBase;

// Words closer to the panel's rim than this (canvas pixels) would look as if they touched it.
constexpr float kRimMargin = 16;
constexpr float kLeast = 0.055f;  // of the screen height

class StoryTextPanelTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startGame());
        frames(3);
        Nomvale::SoundManager::inst->isVocalEnabled(false);
    }
    static platform::Rect CanvasRect(const platform::GameObject& o) {
        platform::Vec2 c[4];
        o.rectTransform()->worldCorners(c);
        const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static bool Overlap(const platform::Rect& a, const platform::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    // The panel of a page: opaque, the label well inside it, no button of the page on it.
    void CheckPanel(const platform::GameObject& page) {
        const StoryBase& base = *page.getComponent<StoryBase>();
        const platform::GameObject& label = base.storyText->gameObject();
        const platform::GameObject& panel = *label.parent();
        const platform::Image* backing = panel.getComponent<platform::Image>();
        ASSERT_NE(backing, nullptr);
        EXPECT_EQ(backing->color().a, 1.0f) << "the scene shows through the panel";
        const platform::Rect panelRect = CanvasRect(panel), labelRect = CanvasRect(label);
        EXPECT_GE(labelRect.x - panelRect.x, kRimMargin);
        EXPECT_GE(panelRect.x + panelRect.width - (labelRect.x + labelRect.width), kRimMargin);
        EXPECT_GE(labelRect.y - panelRect.y, kRimMargin);
        EXPECT_GE(panelRect.y + panelRect.height - (labelRect.y + labelRect.height), kRimMargin);
        for (const platform::GameObject* button :
             {&base.homeButton->gameObject(), &base.nextButton->gameObject(), &base.previousButton->gameObject()})
            EXPECT_FALSE(Overlap(CanvasRect(*button), panelRect)) << button->name() << " on the panel";
    }
    // Every chunk of the page's text, stepped through with next, on a screen
    // `screenHeight` pixels high: large enough, and inside the label.
    static void CheckChunks(HighlightTextOnTime& text, int screenHeight) {
        const platform::Label& label = *text.MeshText.get();
        const float scale = label.canvas()->rootCanvas().scaleFactor();
        const platform::Rect r = label.gameObject().rectTransform()->rect();
        for (int chunk = 0; chunk < 40; ++chunk) {
            SCOPED_TRACE("chunk " + std::to_string(chunk) + ": " + label.text());
            ASSERT_FALSE(label.text().empty());
            const int size = label.appliedFontSize();
            EXPECT_GE(static_cast<float>(size) * scale, kLeast * static_cast<float>(screenHeight))
                << "font size " << size;
            EXPECT_LE(label.preferredWidth(), r.width + 0.5f);
            EXPECT_LE(label.preferredHeight(), r.height + 0.5f);
            if (text.NextText()) break;
        }
    }
};

TEST_F(StoryTextPanelTest, EveryChunkIsLargeAndInsideAnOpaquePanelFreeOfButtons) {
    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{1024, 768}, Shape{1920, 1080}, Shape{2340, 1080}}) {
        engine->system<platform::GraphicsSystem>()->resize(shape.width, shape.height);
        for (const char* language : {"en", "fr"}) {
            Localization::LocalizationService::Get()->ChangeLanguage(language);
            for (int s = 0; s < 4; ++s) {
                for (int p = 0; p < 5; ++p) {
                    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " + language +
                                 ", story " + std::to_string(s + 1) + " page " + std::to_string(p));
                    StoryManager& manager = *StoryManager::instance.get();
                    manager.storyNO = s;
                    manager.pageNO = p;
                    manager.OpenStoryPage();  // with the voice off: the first chunk
                    frames(1);
                    platform::GameObject& page =
                        At("Canvas/Stories/Story" + std::to_string(s + 1) + "/Page" + std::to_string(p));
                    ASSERT_TRUE(page.activeSelf());
                    CheckPanel(page);
                    CheckChunks(*page.getComponent<HighlightTextOnTime>(), shape.height);
                    page.setActive(false);
                }
            }
        }
    }
}

}  // namespace
