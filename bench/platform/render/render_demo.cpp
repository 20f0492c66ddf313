// Shows the drawing demo scene (content/test/scene.json) in a window, or draws it
// headless, and writes a screenshot.
//   render_demo [--headless] [--fullscreen] [--size WxH] [--frames N] [--screenshot FILE.png]
// Windowed it runs until closed, or for N frames when --frames is given.

#include <cstdio>
#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"

// Exits with 1 when graphics or the screenshot fails, 2 when the scene cannot be loaded, and 0
// otherwise.
int main(int argc, char** argv) {
    platform::PlatformConfig config;
    config.headless = false;
    config.width = 640;
    config.height = 360;
    // A negative count means no limit.
    int frames = -1;
    std::string shot;
    // An option that needs a value but comes last is ignored, like an unknown one. A size that
    // does not parse leaves 640x360.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless"))
            config.headless = true;
        else if (!std::strcmp(argv[i], "--fullscreen"))
            config.fullscreen = true;
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &config.width, &config.height);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            shot = argv[++i];
    }
    platform::EngineOptions options;
    options.headless = config.headless;
    options.volatileSettings = true;
    options.dataDir = std::filesystem::temp_directory_path() / "nomvale-render-demo";
    // The two branches make different clock types, so the first is converted to the base pointer
    // to give the expression one type. Headless runs step by the fixed clock, windowed ones by
    // real time.
    platform::Engine engine(options, config.headless
                                         ? std::unique_ptr<platform::Clock>(std::make_unique<platform::FixedClock>())
                                         : std::make_unique<platform::RealClock>());
    std::string error;
    if (!platform::installGraphics(engine, config, error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    platform::SceneLoader loader(engine.scene(), engine.assets(), platform::ComponentRegistry::global());
    if (!loader.load("test/scene.json")) {
        for (const std::string& e : loader.errors()) std::fprintf(stderr, "render_demo: %s\n", e.c_str());
        return 2;
    }
    engine.scene().awaken();
    auto* graphics = engine.system<platform::GraphicsSystem>();
    // With no window to close, a headless run without a limit might not end, so it defaults to one
    // frame.
    if (config.headless && frames < 0) frames = 1;
    // With --frames 3 the steps are f = 0, 1 and 2; a quit request ends the loop sooner.
    for (int f = 0; (frames < 0 || f < frames) && !engine.quitRequested(); ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) graphics->handleEvent(e);
        engine.step();
    }
    // Taken after the last step, so the picture shows the state at the end of the run.
    if (!shot.empty() && !graphics->screenshot(shot, error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
