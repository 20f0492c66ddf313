#pragma once
// The test engine with drawing installed (software surface of a chosen size), the source
// tree's content folder, and helpers that build interface objects and read pixels.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/Painter.h"
#include "platform/render/PixelImage.h"
#include "platform/render/SceneDrawer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

namespace nvtest {

class RenderTest : public EngineTest {
protected:
    void SetUp() override { start(320, 240); }
    // A new engine drawing on a surface of width × height. Call through ASSERT_NO_FATAL_FAILURE.
    void start(int width, int height) {
        std::string error;
        ASSERT_TRUE(startOn(width, height, true, error)) << error;
    }
    // A new engine drawing in an OpenGL window of SDL's offscreen video driver (no display
    // needed), for what only renderers other than the software one do. False (and the
    // engine on a surface) where no such window and renderer can be made.
    bool startInGlWindow(int width, int height, std::string& why) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (startOn(width, height, false, why) && !graphics->drawer().painter().software()) return true;
        if (why.empty()) why = "only the software renderer";
        std::string error;
        startOn(width, height, true, error);
        return false;
    }
    bool startOn(int width, int height, bool headless, std::string& error) {
        platform::Log::ClearCaptured();
        platform::EngineOptions o = testOptions();
        o.contentDir = NOMVALE_CONTENT_DIR;
        o.headless = headless;
        createEngine(o);
        platform::PlatformConfig config;
        config.headless = headless;
        config.width = width;
        config.height = height;
        if (!platform::installGraphics(*engine, config, error)) return false;
        graphics = engine->system<platform::GraphicsSystem>();
        awaken();
        return true;
    }
    const platform::Sprite* sprite(const char* path) { return engine->assets().sprite(path); }

    // A root canvas (scale 1) covering the screen.
    platform::GameObject& canvas(int sortingOrder = 0) {
        platform::GameObject& o = scene().createObject("Canvas", nullptr, true);
        o.addComponent<platform::Canvas>().setSortingOrder(sortingOrder);
        graphics->layoutCanvases();
        return o;
    }
    // An interface object of `size` whose centre sits `centre` pixels from the screen's
    // bottom-left corner (the parent being a root canvas).
    platform::GameObject& rectAt(platform::GameObject& parent, const char* name, platform::Vec2 centre,
                                 platform::Vec2 size) {
        platform::GameObject& o = scene().createObject(name, &parent, true);
        auto* rt = o.rectTransform();
        rt->setAnchors({0, 0}, {0, 0});
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(centre);
        return o;
    }
    platform::Image& imageAt(platform::GameObject& parent, const char* name, platform::Vec2 centre, platform::Vec2 size,
                             platform::Color color, const char* spritePath = nullptr) {
        platform::Image& image = rectAt(parent, name, centre, size).addComponent<platform::Image>();
        image.setColor(color);
        if (spritePath) image.setSprite(sprite(spritePath));
        return image;
    }
    platform::PixelImage shot() { return graphics->capture(); }

    platform::GraphicsSystem* graphics = nullptr;
};

// Pixel colour comparisons with a tolerance per channel.
inline bool near(platform::Rgba8 a, platform::Rgba8 b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string str(platform::Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace nvtest
