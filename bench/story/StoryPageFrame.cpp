// Frames of the real game on a story page during the read-along, in a window: the game
// scene is driven to the first page of the picnic story (as a child would: play, two
// drags along the carousel, the story's card), then the frames of the page being read
// aloud are timed (update, draw and present, on a fixed 1/60 s clock so every run shows
// the same frames). Prints the mean and median frame time, the share of frames drawn, in
// part and skipped, the share of the screen changed and the pixels drawn per frame (in
// screens, the draws' bounds within the changed regions), the draw calls per frame, the
// peak resident memory of the run, and the share of the window's pixels that differ from
// the same frame drawn whole (0: drawing in part shows what a whole frame would); then goes
// back to the story selection (its pictures released meanwhile) and prints the slowest
// frame of the return.
//   bench_story_page [--size WxH] [--frames N] [--screenshot FILE.png]
//   (default 1920x1080, 300 frames; the screenshot: the window after the frames, as drawn)
// See bench/run-story-bench.sh, which runs it beside the bare 200-sprite SDL2 frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <sys/resource.h>

#include "app/GameSetup.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/core/Log.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/SceneDrawer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"

namespace {

// Drives the game from the home screen to the first page of the picnic story, as a child
// would, on a window of width × height.
bool ReachStoryPage(platform::Engine& engine, int width, int height) {
    // The carousel is laid out for the game's reference size: drags in its pixels.
    const float sx = float(width) / 1280.0f, sy = float(height) / 720.0f;
    std::ostringstream script;
    script << "wait 7\ntap HomeScreen/playButton\nwait 1\n";
    for (int i = 0; i < 2; ++i)
        script << "drag " << int(1150 * sx) << ' ' << int(360 * sy) << ' ' << int(150 * sx) << ' ' << int(360 * sy)
               << " 2\nwait 1.5\n";
    script << "tap StorySelectionScreen/joinTableScrlrect/Row/cardsForTable2/storyTitleButton\nwait 2.5\n"
           << "expect active Canvas/Stories/Story2/Page0 = true\n";
    std::istringstream in(script.str());
    std::ostringstream out;
    platform::AutomationDriver driver(engine, out, std::cerr);
    Nomvale::AddGameAutomation(driver, engine);
    return driver.run(in, "story page");
}

// The window shows what the frames drew in part: it must be the whole frame drawn afresh.
// The share of its pixels that differ from that; the window saved to `screenshot` if given.
double DifferingFromWhole(platform::GraphicsSystem& graphics, const char* screenshot) {
    const platform::PixelImage shown = graphics.readPixels();
    if (std::string why; screenshot && !shown.savePng(screenshot, why))
        std::fprintf(stderr, "bench_story_page: %s\n", why.c_str());
    return shown.differingShare(graphics.capture(), 0);
}

// Goes back to the story selection, whose pictures were released meanwhile, and prints the
// slowest frame of the return (the one waiting for them) and the memory after it.
void BackToSelection(platform::Engine& engine) {
    std::istringstream in("back\n");
    std::ostringstream out;
    platform::AutomationDriver driver(engine, out, std::cerr);
    Nomvale::AddGameAutomation(driver, engine);
    const auto t0 = std::chrono::steady_clock::now();
    driver.run(in, "back");
    double slowest = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (int f = 0; f < 30; ++f) {
        const auto t1 = std::chrono::steady_clock::now();
        engine.step();
        slowest =
            std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("back to the story selection slowest_frame_ms=%.1f textures_mib=%.1f peak_rss_mib=%.1f\n", slowest,
                double(engine.system<platform::GraphicsSystem>()->drawer().painter().textureBytes()) / (1 << 20),
                double(u.ru_maxrss) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1920, height = 1080, frames = 300;
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            screenshot = argv[++i];
    }
    platform::Log::SetEcho(true, platform::LogLevel::Error);
    platform::EngineOptions options;
    options.headless = false;
    options.volatileSettings = true;
    options.seed = 1;
    options.dataDir = std::filesystem::temp_directory_path() / "nomvale-bench-story";
    platform::Engine engine(options, std::make_unique<platform::FixedClock>());
    platform::PlatformConfig config;
    config.headless = false;
    config.width = width;
    config.height = height;
    std::string error;
    if (!platform::installPlatform(engine, config, error) || !Nomvale::InstallGame(engine, error)) {
        std::fprintf(stderr, "bench_story_page: %s\n", error.c_str());
        return 1;
    }
    platform::SceneLoader loader(engine.scene(), engine.assets(), platform::ComponentRegistry::global());
    if (!loader.load("scenes/game.json")) {
        std::fprintf(stderr, "bench_story_page: the game scene cannot be loaded\n");
        return 1;
    }
    engine.scene().awaken();
    Nomvale::StartGame(engine);
    auto* graphics = engine.system<platform::GraphicsSystem>();
    graphics->setFrameRateCap(0);  // frame time, not the display's pace

    if (!ReachStoryPage(engine, width, height)) {
        std::fprintf(stderr, "bench_story_page: the story page was not reached\n");
        return 1;
    }

    const long drawn0 = graphics->framesDrawn(), part0 = graphics->framesDrawnInPart(),
               skipped0 = graphics->framesSkipped();
    std::vector<double> ms;
    double changed = 0;  // share of the screen changed, summed over the frames
    double filled = 0;   // pixels the draws touched, in screens, summed over the frames
    long calls = 0;      // device draw calls, summed over the frames
    ms.reserve(std::size_t(frames));
    for (int f = 0; f < frames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) graphics->handleEvent(e);
        engine.step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        for (const platform::DeviceRect& r : graphics->drawer().changedRegions())
            changed += double(r.w) * r.h / (double(width) * height);
        filled += double(graphics->drawer().painter().pixelsDrawn()) / (double(width) * height);
        calls += graphics->drawer().painter().drawCalls();
    }
    const long drawn = graphics->framesDrawn() - drawn0, inPart = graphics->framesDrawnInPart() - part0,
               skipped = graphics->framesSkipped() - skipped0;
    rusage u{};  // the peak memory so far, before the screen is read back
    getrusage(RUSAGE_SELF, &u);
    const double differing = DifferingFromWhole(*graphics, screenshot);
    double total = 0;
    for (double m : ms) total += m;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(graphics->drawer().painter().renderer(), &info);
    std::printf(
        "story page renderer=%s frames=%d frame_ms=%.2f median_ms=%.2f drawn=%ld in_part=%ld skipped=%ld "
        "changed_share=%.2f filled_screens=%.3f draw_calls=%.1f textures_mib=%.1f text_atlas_mib=%.1f "
        "peak_rss_mib=%.1f differing_from_whole=%.6f\n",
        info.name, frames, total / frames, sorted[sorted.size() / 2], drawn, inPart, skipped, changed / frames,
        filled / frames, double(calls) / frames, double(graphics->drawer().painter().textureBytes()) / (1 << 20),
        double(graphics->drawer().painter().glyphAtlas().bytes()) / (1 << 20), double(u.ru_maxrss) / 1024.0, differing);
    BackToSelection(engine);
    return 0;
}
