// The engine's frame beside a bare SDL2 frame, in one run (see run-draw-bench.sh).
//   BM_BareSprites    200 rotated 64x64 sprites drawn with SDL directly, presented
//                     (BareSprites.cpp)
//   BM_EngineFrame    one engine step (update + draw + present) of a 1920x1080 scene with
//                     200 rotating sprites, 50 interface images and 20 rich-text labels
//   BM_HeadlessFrame  the same step drawn into the headless software surface
// draw_bench --first-frame: start-up to the first presented engine frame, and peak memory.
// The renderer is SDL's default unless SDL_RENDER_DRIVER says otherwise; set
// SDL_RENDER_VSYNC=0 so presents do not wait for the display.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/BareSprites.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

namespace {
using namespace platform;

using bench::kHeight;
using bench::kWidth;

// Turns its object by speed times the length of the step, so the turn per second does not depend
// on the frame rate: at 45 and a step of 1/60 s it is 0.75 a frame.
class Spinner : public Behaviour {
public:
    float speed = 45;
    void Update() override {
        transform().setLocalRotation(transform().localRotation() + speed * engine().time().deltaTime());
    }
};

// Moves the highlighted word of a label along, like read-along does.
class Highlighter : public Behaviour {
public:
    // Not owned. It must be set before the tenth Update, the first one that uses it.
    Label* label = nullptr;
    int frame = 0;
    void Update() override {
        // Nine frames out of ten leave the text alone, so the cost of a new text falls on every
        // tenth frame.
        if (++frame % 10) return;
        static const char* words[] = {"An", "apple", "a", "day", "keeps", "you", "happy"};
        std::string text;
        // Frame 10 lights word 1 ("apple"), frame 60 word 6 ("happy") and frame 70 word 0 again,
        // so the cycle takes 70 frames.
        const int lit = (frame / 10) % 7;
        for (int i = 0; i < 7; ++i)
            text += i == lit ? std::string("<color=#FF0000>") + words[i] + "</color> " : std::string(words[i]) + " ";
        label->setText(text);
    }
};

// Builds the scene that both engine benchmarks and firstFrame() share, so their numbers describe
// the same content. Returns null with the reason in `error` when graphics cannot be installed;
// callers must check before using the engine.
std::unique_ptr<Engine> makeEngine(bool headless, std::string& error) {
    Log::SetEcho(true, LogLevel::Warning);
    EngineOptions o;
    o.headless = headless;
    o.volatileSettings = true;
    o.dataDir = std::filesystem::temp_directory_path() / "nomvale-bench";
    auto engine = std::make_unique<Engine>(o, std::make_unique<FixedClock>());
    PlatformConfig config;
    config.headless = headless;
    config.width = kWidth;
    config.height = kHeight;
    if (!installGraphics(*engine, config, error)) return nullptr;
    Scene& s = engine->scene();
    Camera& cam = s.createObject("Main Camera").addComponent<Camera>();
    cam.setOrthographicSize(5.4f);
    const Sprite* marble = engine->assets().sprite("test/quadrants.png");
    for (int i = 0; i < 200; ++i) {
        GameObject& o = s.createObject("Sprite" + std::to_string(i));
        o.addComponent<SpriteRenderer>().setSprite(marble);
        // Orders 0 to 4 alternate between neighbours, so the drawing order differs from the order
        // of creation.
        o.getComponent<SpriteRenderer>()->setSortingOrder(i % 5);
        // Scatters the sprites in a repeatable way over x from -9.0 to 8.9 and y from -5.0 to 4.9.
        // Sprite 100: 9700 % 180 = 160 gives x = 7.0, and 6100 % 100 = 0 gives y = -5.0.
        o.transform().setPosition({-9.0f + float((i * 97) % 180) / 10, -5.0f + float((i * 61) % 100) / 10, 0});
        o.transform().setLocalRotation(float(i * 7 % 360));
        // Speeds run from 30 to 89, so the sprites do not turn in step.
        o.addComponent<Spinner>().speed = 30.0f + float(i % 60);
    }
    GameObject& ui = s.createObject("Canvas", nullptr, true);
    ui.addComponent<Canvas>();
    ui.addComponent<CanvasScaler>().referenceResolution = {kWidth, kHeight};
    const Sprite* panel = engine->assets().sprite("test/panel.png");
    const Sprite* circle = engine->assets().sprite("test/circle.png");
    for (int i = 0; i < 50; ++i) {
        GameObject& o = s.createObject("Image" + std::to_string(i), &ui, true);
        RectTransform* rt = o.rectTransform();
        rt->setSizeDelta({120, 90});
        const int row = i / 10;
        // Five rows of ten. Image 23 is in row 2, column 3: x = -880 + 570 = -310, y = -450 + 220
        // = -230.
        rt->setAnchoredPosition({-880.0f + float(i % 10) * 190, -450.0f + float(row) * 110});
        Image& img = o.addComponent<Image>();
        img.setSprite(i % 2 ? panel : circle);
        // Ten of the fifty images are partly filled, half of them each way. Image 5 is a panel
        // filled radially to 0.3 + 0.5 = 0.8; image 10 is a circle filled horizontally to 0.3 +
        // 0.3 = 0.6.
        if (i % 5 == 0) {
            img.setType(ImageType::Filled);
            img.setFillAmount(0.3f + float(i % 7) / 10);
            img.setFillMethod(i % 10 ? FillMethod::Radial360 : FillMethod::Horizontal);
        }
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& o = s.createObject("Label" + std::to_string(i), &ui, true);
        RectTransform* rt = o.rectTransform();
        rt->setSizeDelta({420, 60});
        const int row = i / 4;
        // Five rows of four. Label 7 is in row 1, column 3: x = -700 + 1380 = 680, y = 170.
        rt->setAnchoredPosition({-700.0f + float(i % 4) * 460, 100.0f + float(row) * 70});
        Label& l = o.addComponent<Label>();
        l.setFontSize(34);
        l.setText("An <color=#FF0000>apple</color> a day keeps you happy");
        // Only the first row of labels changes its text; the other sixteen keep theirs for the
        // whole run.
        if (i < 4) o.addComponent<Highlighter>().label = &l;
    }
    // Comes last, once the objects are complete and the fields set above, such as the
    // highlighters' labels, are in place.
    s.awaken();
    return engine;
}

// Empties the SDL queue even when `g` is null; the events are then dropped.
void pumpEvents(GraphicsSystem* g) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (g) g->handleEvent(e);
}

void BM_EngineFrame(benchmark::State& state) {
    std::string error;
    auto engine = makeEngine(false, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    GraphicsSystem* g = engine->system<GraphicsSystem>();
    g->setFrameRateCap(0);  // frame time, not the display's pace
    // Ten untimed frames keep the work of the first drawing out of the result. The tenth also
    // makes the first change of the highlighted labels.
    for (int i = 0; i < 10; ++i) {
        pumpEvents(g);
        engine->step();
    }
    for (auto _ : state) {
        pumpEvents(g);
        engine->step();
    }
    // Read once after the loop, not averaged over the frames.
    state.counters["draw_calls"] = double(g->drawer().painter().drawCalls());
}

void BM_HeadlessFrame(benchmark::State& state) {
    std::string error;
    auto engine = makeEngine(true, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Without this a headless step would update the scene but not draw it.
    engine->system<GraphicsSystem>()->setDrawEveryFrame(true);
    for (int i = 0; i < 10; ++i) engine->step();
    for (auto _ : state) engine->step();
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The clock starts before the engine is made, so the time covers installing graphics, getting the
// sprites and building the scene as well as the first step.
int firstFrame() {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto engine = makeEngine(false, error);
    if (!engine) {
        std::fprintf(stderr, "draw_bench: %s\n", error.c_str());
        return 1;
    }
    pumpEvents(engine->system<GraphicsSystem>());
    engine->step();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in KiB, so dividing by 1024 makes MiB.
    std::printf("engine first_frame_ms=%.1f peak_rss_mib=%.1f\n", ms, double(u.ru_maxrss) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before the benchmark library starts, so none of its work is in the first-frame time.
    // The flag may stand anywhere, and the result of firstFrame() becomes the exit code.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--first-frame")) return firstFrame();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
