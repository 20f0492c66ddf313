// The credits page: its file read (a broken credit left out, saying why) and, from its
// scene file, headings a parent reads in the selected language and a list that scrolls
// when dragged anywhere on it (between cards too) or by its bar.

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Scrollbar.h"
#include "settings/CreditsScreen.h"
#include "settings/SettingsFixture.h"

namespace {

using Nomvale::UI::PanelManager;
using Nomvale::UI::Credits::CreditsScreen;
using platform::Log;
using platform::LogLevel;

// A broken credit is left out with its problem logged; the others are shown.
TEST(CreditsScreen, ParseLeavesOutBrokenCreditsAndSaysWhy) {
    const char* text = R"([
        {"title": "Credits_Hippo", "asset": "Hippo", "source": "Studio", "author": "A. Artist", "licence": "CC-BY 4.0", "url": "https://x"},
        {"title": "Credits_Pond", "asset": "Pond", "source": "Studio", "licence": "CC0", "url": "https://y"},
        {"title": "Credits_Reed", "asset": "Reed", "source": "Studio", "author": "B", "licence": "CC0", "url": "https://z", "autor": "B"},
        "Frog"])";
    const std::vector<CreditsScreen::Entry> entries = CreditsScreen::Parse(text, "credits.json");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].author, "A. Artist");
    EXPECT_TRUE(Log::Contains("credits.json: [1].author: missing; the credit is left out", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("credits.json: [2].autor: unknown field; the credit is left out", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("credits.json: [3]: expected an object; the credit is left out", LogLevel::Error));

    EXPECT_TRUE(CreditsScreen::Parse(R"({"asset": "Hippo"})", "credits.json").empty());
    EXPECT_TRUE(Log::Contains("credits.json: expected a list of credits; no credits are shown", LogLevel::Error));
}

class CreditsScreenTest : public nvtest::SettingsTest {
protected:
    static constexpr const char* kList = "Canvas/CreditsScreen/frame/panel/list";
    static constexpr const char* kContent = "Canvas/CreditsScreen/frame/panel/list/viewport/entryParent";

    void SetUp() override {
        SettingsTest::SetUp();
        PanelManager::ShowPanel<CreditsScreen>(true);
        frames(2);
    }
    std::string Card(int i) { return Text(std::string(kContent) + "/entry" + std::to_string(i) + "/text"); }
    float ContentY() { return At(kContent).rectTransform()->anchoredPosition().y; }
    platform::Vec2 ScreenPoint(const std::string& path) {
        const std::optional<platform::Vec2> p = platform::screenPointOf(At(path));
        if (!p) throw std::runtime_error(path + " is not on screen");
        return *p;
    }
    // A slow drag from `from` by `by` screen pixels.
    void Drag(platform::Vec2 from, platform::Vec2 by) {
        platform::Input& input = *platform::Input::current();
        input.injectPointerDown(from);
        frames(1);
        for (int step = 1; step <= 10; ++step) {
            input.injectPointerMove(from + by * (static_cast<float>(step) / 10.0f));
            frames(2);
        }
        input.injectPointerUp();
        frames(60);
    }
};

TEST_F(CreditsScreenTest, EachCardIsHeadedInTheSelectedLanguageWithoutFilePaths) {
    struct Case {
        const char* language;
        const char* firstHeading;
    };
    for (const Case& c : {Case{"en", "<b>Pictures of the foods</b>"}, Case{"fr", "<b>Images des aliments</b>"}}) {
        SCOPED_TRACE(c.language);
        Service().ChangeLanguage(c.language);
        frames(3);
        PanelManager::ShowPanel<CreditsScreen>(true);
        EXPECT_EQ(Card(0).rfind(c.firstHeading, 0), 0u) << Card(0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Card(i).find("content/"), std::string::npos) << Card(i);
            EXPECT_EQ(Card(i).find("Credits_"), std::string::npos) << Card(i);  // every heading is in the table
        }
    }
}

TEST_F(CreditsScreenTest, TheListScrollsWhenDraggedOnACardBetweenCardsOrByItsBar) {
    // A point of the list between two cards: on the line through the list's centre, the
    // first point below card 0 that no card covers.
    const platform::Vec2 centre = ScreenPoint(kList);
    std::optional<platform::Vec2> between;
    bool passedCard = false;
    for (float dy = -200; dy <= 200 && !between; dy += 1) {
        const platform::Vec2 p{centre.x, centre.y + dy};
        const platform::GameObject* hit = platform::Input::interfaceObjectAt(p);
        const bool onCard = hit && hit->name().rfind("entry", 0) == 0;
        if (onCard)
            passedCard = true;
        else if (passedCard && hit && hit->isDescendantOf(At(kList)))
            between = p;
    }
    ASSERT_TRUE(between) << "no gap between the cards found";

    struct Case {
        const char* what;
        std::function<platform::Vec2()> from;
        platform::Vec2 by;  // screen pixels
        bool down;          // the list moves towards its end
    };
    const Case cases[] = {
        {"on a card", [&] { return ScreenPoint(std::string(kContent) + "/entry0"); }, {0, 150}, true},
        {"between two cards", [&] { return *between; }, {0, -150}, false},
        {"by the bar", [&] { return ScreenPoint(std::string(kList) + "/scrollbar/slide/handle"); }, {0, -150}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float before = ContentY();
        Drag(c.from(), c.by);
        if (c.down)
            EXPECT_GT(ContentY(), before + 50);
        else
            EXPECT_LT(ContentY(), before - 50);
    }
}

}  // namespace
