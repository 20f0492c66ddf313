// The scenery the story pages are composed from (templates/story/sky and
// templates/story/props): every part loads with the pictures it names, and every picture is
// shown at its own proportions (a prop is placed by position, scale and flip only, so a
// rectangle that does not match its picture would squash it on every page). The night sky
// twinkles each time its page is shown, not only the first.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/EngineFixture.h"
#include "platform/render/Image.h"
#include "platform/scene/RectTransform.h"
#include "story/effects/EffectsComponents.h"

namespace NomvaleTest {
namespace {

const std::filesystem::path kContent = NOMVALE_CONTENT_DIR;

std::vector<std::string> PartFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"templates/story/sky", "templates/story/props"})
        for (const auto& entry : std::filesystem::directory_iterator(kContent / folder))
            if (entry.path().extension() == ".json")
                files.push_back(std::string(folder) + "/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class StorySceneryTest : public nvtest::EngineTest {
protected:
    void SetUp() override {
        platform::EngineOptions options = testOptions();
        options.contentDir = kContent;
        createEngine(options);
        ASSERT_NO_FATAL_FAILURE(installPlatform());
        Nomvale::RegisterEffectsComponents();  // the night sky twinkles
    }
};

void EachImage(platform::GameObject& o, const std::string& path, auto&& visit) {
    if (auto* image = o.getComponent<platform::Image>()) visit(*image, path);
    for (const auto& child : o.children()) EachImage(*child, path + "/" + child->name(), visit);
}

TEST_F(StorySceneryTest, EveryPartLoadsWithItsPicturesAtTheirOwnProportions) {
    const std::vector<std::string> files = PartFiles();
    ASSERT_FALSE(files.empty());
    // Every part on one 1280x720 canvas, as pages hold them.
    nlohmann::json canvas = {{"name", "Canvas"}, {"rect", true}, {"transform", {{"sizeDelta", {1280, 720}}}}};
    for (const std::string& file : files) canvas["children"].push_back({{"instance", file}});
    platform::SceneLoader loader(scene(), engine->assets(), platform::ComponentRegistry::global());
    const bool loaded = loader.loadDocument({{"objects", {canvas}}}, "story-parts");
    std::string problems;
    for (const std::string& e : loader.errors()) problems += e + "\n";
    ASSERT_TRUE(loaded) << problems;
    awaken();

    platform::GameObject& root = At("Canvas");
    ASSERT_EQ(root.children().size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        platform::GameObject& part = *root.children()[i];
        const bool sky = files[i].starts_with("templates/story/sky/");
        EachImage(part, files[i], [&](const platform::Image& image, const std::string& path) {
            // A part is pictures only: an Image without one would be a flat rectangle.
            ASSERT_NE(image.sprite(), nullptr) << path;
            EXPECT_FALSE(image.raycastTarget()) << path << ": scenery must not catch taps";
            const auto& rect = static_cast<const platform::RectTransform&>(image.transform());
            const bool stretched = rect.anchorMin() != rect.anchorMax();
            // Skies stretch their gradient over the canvas; everything else keeps its shape.
            if (stretched) {
                EXPECT_TRUE(sky) << path << ": only skies stretch with the canvas";
                return;
            }
            const platform::Vec2 size = rect.sizeDelta();
            const float shown = size.x / size.y;
            const float drawn = float(image.sprite()->width) / float(image.sprite()->height);
            EXPECT_NEAR(shown / drawn, 1.0f, 0.02f)
                << path << ": " << size.x << "x" << size.y << " shows " << image.sprite()->path;
        });
    }
}

TEST_F(StorySceneryTest, TheNightSkyTwinklesEachTimeItsPageIsShown) {
    nlohmann::json page = {{"name", "Page"},
                           {"rect", true},
                           {"transform", {{"sizeDelta", {1280, 720}}}},
                           {"children", {{{"instance", "templates/story/sky/Night.json"}}}}};
    platform::SceneLoader loader(scene(), engine->assets(), platform::ComponentRegistry::global());
    ASSERT_TRUE(loader.loadDocument({{"objects", {page}}}, "night-page")) << loader.errors().front();
    awaken();
    platform::GameObject& stars = At("Page/SkyNight/stars");
    // Each showing: over two seconds, the stars' sizes change.
    auto twinkles = [&] {
        std::vector<float> first;
        for (const auto& star : stars.children()) first.push_back(star->transform().localScale().x);
        frames(120);
        int changed = 0;
        for (std::size_t i = 0; i < first.size(); ++i)
            if (std::abs(stars.children()[i]->transform().localScale().x - first[i]) > 0.05f) ++changed;
        return changed;
    };
    EXPECT_GE(twinkles(), 4);
    At("Page").setActive(false);
    frames(5);
    At("Page").setActive(true);
    EXPECT_GE(twinkles(), 4);
}

}  // namespace
}  // namespace NomvaleTest
