// The plate of the shipped game scene: each section carries the badge and the name of the
// food group whose colour it takes, so that a child who cannot tell the colours apart sorts
// by the symbol on the marble and the same symbol on the section.

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "collection/FoodMarbleInfoScreen.h"
#include "games/MyPlateLearning.h"
#include "games/PlateHolder.h"
#include "platform/render/Image.h"
#include "settings/localization/LocalizedLabel.h"
#include "story/SceneFileFixture.h"
#include "story/content/MarbleCategory.h"

namespace {

using namespace Nomvale;

class PlateSectionSymbolTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadScene(std::string(NOMVALE_CONTENT_DIR) + "/scenes/game.json", [this] {
            std::string error;
            ASSERT_TRUE(InstallGame(*engine, error)) << error;
        }));
    }
};

TEST_F(PlateSectionSymbolTest, EverySectionShowsTheBadgeAndNameOfTheGroupItTakes) {
    const platform::GameObject* game = engine->scene().find("Canvas/Games/MyPlateLearning");
    ASSERT_NE(game, nullptr);
    const auto* plate = game->getComponent<Games::MyPlateLearning>();
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->Plates.size(), plate->PlateTypes.size());
    ASSERT_EQ(plate->Plates.size(), static_cast<std::size_t>(kMarbleCategoryCount));
    for (std::size_t i = 0; i < plate->Plates.size(); ++i) {
        const MarbleCategory group = MarbleCategoryOf(plate->PlateTypes[i]);
        std::string name(ToString(group));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        SCOPED_TRACE(name);
        const platform::GameObject& section = plate->Plates[i]->gameObject();
        const platform::GameObject* symbol = section.findChild("symbol");
        ASSERT_NE(symbol, nullptr);
        const auto* badge = symbol->getComponent<platform::Image>();
        ASSERT_TRUE(badge && badge->sprite());
        EXPECT_EQ(badge->sprite()->path, "art/ui/symbol_" + name + ".png");
        EXPECT_TRUE(symbol->activeSelf());
        const platform::GameObject* label = section.findChild("label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getComponent<Localization::LocalizedLabel>()->entry,
                  UI::FoodMarbleInfo::FoodMarbleInfoScreen::TitleKey(group));
    }
}

}  // namespace
