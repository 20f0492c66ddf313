// Every screen of the real game scene (content/scenes/game.json) at the shapes of a 4:3
// tablet, a 16:9 screen and a 21:9 phone: the picture at the back of each screen, story
// page and game covers the whole screen, opaque, so no band of a flat colour or strip of
// the clear colour shows at any edge, and the screens' meadow is not stretched out of
// shape; the gobble pond's meadow fills the camera's view.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "story/SceneFileFixture.h"
#include "story/StoryManager.h"

namespace {

using Nomvale::StoryManager::StoryManager;

// Screens drawn on a flat colour: the splash and the screens no code shows.
const std::set<std::string> kFlatScreens = {"SplashScreen", "TnDScreen",   "LoginScreen",
                                            "LobbyScreen",  "InAppScreen", "GameOverScreen"};

class ScreenShapesTest : public nvtest::SceneFileTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startGame());
        frames(3);
    }
    static platform::Rect CanvasRect(const platform::GameObject& o) {
        platform::Vec2 c[4];
        o.rectTransform()->worldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    enum class Back { FlatColour, Picture, UndistortedPicture };
    // The first image drawn under `root` (depth first, children in order); with
    // `picture`, the first that shows a sprite.
    static const platform::Image* Backmost(const platform::GameObject& root, bool picture) {
        if (!root.activeInHierarchy()) return nullptr;
        if (const auto* image = root.getComponent<platform::Image>();
            image && image->enabled() && (!picture || image->sprite()))
            return image;
        for (std::size_t i = 0; i < root.childCount(); ++i)
            if (const platform::Image* found = Backmost(root.child(i), picture)) return found;
        return nullptr;
    }
    // The screen's backmost image (or picture) is opaque and covers the whole root canvas.
    static void ExpectCovered(const platform::GameObject& screen, Back kind) {
        SCOPED_TRACE(screen.path());
        const platform::Image* back = Backmost(screen, kind != Back::FlatColour);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->color().a, 1.0f) << back->gameObject().path() << " lets the clear colour through";
        const platform::Rect all = CanvasRect(back->canvas()->rootCanvas().gameObject());
        const platform::Rect r = CanvasRect(back->gameObject());
        constexpr float kSlack = 0.5f;
        EXPECT_TRUE(r.x <= all.x + kSlack && r.y <= all.y + kSlack && r.x + r.width >= all.x + all.width - kSlack &&
                    r.y + r.height >= all.y + all.height - kSlack)
            << back->gameObject().path() << " covers " << r.x << "," << r.y << " " << r.width << "x" << r.height
            << " of the screen's " << all.x << "," << all.y << " " << all.width << "x" << all.height;
        if (kind == Back::UndistortedPicture) {
            const float drawn = r.width / r.height;
            const float own = static_cast<float>(back->sprite()->width) / static_cast<float>(back->sprite()->height);
            EXPECT_NEAR(drawn / own, 1.0f, 0.01f) << back->gameObject().path() << " stretched";
        }
    }
};

TEST_F(ScreenShapesTest, EveryScreenIsCoveredByItsPictureAtEveryLandscapeShape) {
    struct Shape {
        int width, height;
    };
    StoryManager& manager = *StoryManager::instance.get();
    platform::GameObject& canvas = At("Canvas");
    for (const Shape shape : {Shape{1024, 768}, Shape{1920, 1080}, Shape{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        engine->system<platform::GraphicsSystem>()->resize(shape.width, shape.height);
        frames(2);
        // The panels (each a canvas of its own): the meadow behind them, or a flat colour
        // by design; the loading overlay only dims what is under it.
        int panels = 0;
        for (std::size_t i = 0; i < canvas.childCount(); ++i) {
            const platform::GameObject& child = canvas.child(i);
            if (!child.getComponent<platform::Canvas>() || child.name() == "PreLoader") continue;
            ++panels;
            ExpectCovered(child, kFlatScreens.contains(child.name()) ? Back::FlatColour : Back::UndistortedPicture);
        }
        EXPECT_EQ(panels, 16);
        platform::GameObject& plate = At("Canvas/Games/MyPlateLearning");
        plate.setActive(true);
        frames(1);
        ExpectCovered(plate, Back::UndistortedPicture);
        plate.setActive(false);

        for (int s = 0; s < 4; ++s) {
            for (int p = 0; p < 5; ++p) {
                manager.storyNO = s;
                manager.pageNO = p;
                manager.OpenStoryPage();
                frames(1);
                platform::GameObject& page =
                    At("Canvas/Stories/Story" + std::to_string(s + 1) + "/Page" + std::to_string(p));
                ExpectCovered(page, Back::Picture);  // a sky made to be stretched
                page.setActive(false);
            }
        }

        platform::GameObject& gobble = At("GobbleSession");
        gobble.setActive(true);
        frames(2);
        const platform::Rect view = platform::Camera::main()->viewRect();
        const platform::Rect meadow =
            At("GobbleSession/Meadow").getComponent<platform::SpriteRenderer>()->worldBounds();
        EXPECT_TRUE(meadow.x <= view.x && meadow.y <= view.y && meadow.x + meadow.width >= view.x + view.width &&
                    meadow.y + meadow.height >= view.y + view.height)
            << "the meadow " << meadow.width << "x" << meadow.height << " in a view of " << view.width << "x"
            << view.height;
        gobble.setActive(false);
    }
}

}  // namespace
