// A full gobble pond, measured beside the bare SDL2 frame in one run (run-gobble-bench.sh):
//   BM_BareSprites         200 rotated sprites drawn with SDL directly (BareSprites.cpp)
//   BM_GobbleFrame         one engine step (update + physics + draw + present) at 1920x1080
//                          of the game's gobble scene with all 16 marbles floating, the four
//                          hippos idling, the ripples and the marbles' spin tweens running;
//                          per frame: pixels drawn into mask layers (layer_px), masks drawn
//                          into a layer (mask_draws), and the CPU time of the process's other
//                          threads (threads_ms: a software GL driver's rasterizers), the
//                          screens' worth of pixels drawn (filled_screens) and the share of
//                          the screen changed (changed_share), and the bytes of pictures and
//                          layers held at the end (texture_mib)
//   BM_GobbleUpdatePhysics the same step headless and without drawing: update, routines,
//                          tweens, skeletons and the physics steps; counts heap allocations
//                          per frame (none once the pond is full)
// The marbles' lifetime is lengthened so the pond stays full. The renderer is SDL's default
// unless SDL_RENDER_DRIVER says otherwise; SDL_RENDER_VSYNC=0 keeps presents from waiting.

#include <ctime>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "bench/BareSprites.h"
#include "games/GobbleSession.h"
#include "games/Marble.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/PlatformConfig.h"
#include "platform/core/Log.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/Painter.h"
#include "platform/render/SceneDrawer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Button.h"
#include "story/content/ContentSet.h"
#include "story/content/LoadedContent.h"
#include "story/effects/StoryEffectsContext.h"

namespace {
using namespace platform;
using Nomvale::Games::GobbleSession;
using Nomvale::Games::Marble;
using Nomvale::UI::Story::StoryEffectsContext;

constexpr int kFillFrames = 60 * 6;  // spawning, popping and settling

// CPU time of the process or of the calling thread, in milliseconds.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void pumpEvents(GraphicsSystem* g) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (g) g->handleEvent(e);
}

// The engine with the game installed and the gobble scene loaded, its pond full.
std::unique_ptr<Engine> makePond(bool headless, std::string& error) {
    Log::SetEcho(true, LogLevel::Warning);
    EngineOptions o;
    o.headless = headless;
    o.volatileSettings = true;
    o.dataDir = std::filesystem::temp_directory_path() / "nomvale-bench-gobble";
    o.seed = 1;
    auto engine = std::make_unique<Engine>(o, std::make_unique<FixedClock>());
    PlatformConfig config;
    config.headless = headless;
    config.width = bench::kWidth;
    config.height = bench::kHeight;
    if (!installPlatform(*engine, config, error) || !Nomvale::InstallGame(*engine, error)) return nullptr;
    const Nomvale::ContentSet* content = Nomvale::LoadedContent::Of(*engine);
    StoryEffectsContext::storySounds = [content](int s) { return &content->soundObject.storyWiseData.at(s); };
    StoryEffectsContext::storyNO = [] { return 0; };
    StoryEffectsContext::pageNO = [] { return 1; };

    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"components", {{{"type", "Camera"}, {"orthographicSize", 5.4}}}}},
          {{"include", "scenes/games/GobbleSession.json"}}}},
        {"templates", {{{"include", "templates/GobbleMarble.json"}}, {{"include", "templates/GobbleStar.json"}}}}};
    SceneLoader loader(engine->scene(), engine->assets(), ComponentRegistry::global());
    if (!loader.loadDocument(scene, "gobble bench")) {
        error = loader.errors().empty() ? "the scene cannot be loaded" : loader.errors().front();
        return nullptr;
    }
    engine->scene().findTemplate("GobbleMarble")->getComponent<Marble>()->marbleTimer = 1e9f;
    engine->scene().awaken();
    GameObject* root = engine->scene().find("GobbleSession");
    root->setActive(true);
    GobbleSession* session = root->getComponent<GobbleSession>();
    session->spawnTimer = 0.1f;
    engine->step();
    session->StartButton->click();
    GraphicsSystem* g = engine->system<GraphicsSystem>();
    for (int i = 0; i < kFillFrames; ++i) {
        pumpEvents(g);
        engine->step();
    }
    if (session->gobbleGameData.marbleAssets.size() != 0 || session->parentMarble->gameObject().childCount() != 16) {
        error = "the pond did not fill with 16 marbles";
        return nullptr;
    }
    return engine;
}

void BM_GobbleFrame(benchmark::State& state) {
    std::string error;
    auto engine = makePond(false, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    GraphicsSystem* g = engine->system<GraphicsSystem>();
    g->setFrameRateCap(0);  // frame time, not the display's pace
    const Painter& painter = g->drawer().painter();
    double layerPixels = 0, maskLayerDraws = 0, otherThreads = 0, frames = 0, filled = 0, changed = 0;
    const double screen = double(bench::kWidth) * bench::kHeight;
    for (auto _ : state) {
        const double before = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuMs(CLOCK_THREAD_CPUTIME_ID);
        pumpEvents(g);
        engine->step();
        otherThreads += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuMs(CLOCK_THREAD_CPUTIME_ID) - before;
        layerPixels += double(painter.layerPixels());
        maskLayerDraws += painter.maskLayerDraws();
        filled += double(painter.pixelsDrawn()) / screen;
        for (const DeviceRect& r : g->drawer().changedRegions()) changed += double(r.w) * r.h / screen;
        ++frames;
    }
    state.counters["draw_calls"] = double(painter.drawCalls());
    state.counters["layer_px"] = layerPixels / frames;
    state.counters["mask_draws"] = maskLayerDraws / frames;
    state.counters["threads_ms"] = otherThreads / frames;
    state.counters["filled_screens"] = filled / frames;
    state.counters["changed_share"] = changed / frames;
    state.counters["texture_mib"] = double(painter.textureBytes()) / double(1 << 20);
    engine.reset();
    StoryEffectsContext::Reset();
}

void BM_GobbleUpdatePhysics(benchmark::State& state) {
    std::string error;
    auto engine = makePond(true, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Headless drawing is off unless asked for: this is update and physics alone.
    const long long before = bench::allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        engine->step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - before) / double(frames);
    engine.reset();
    StoryEffectsContext::Reset();
}

BENCHMARK(BM_GobbleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GobbleUpdatePhysics)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
