// Frames of a 60-word story page read aloud (word highlighting on, a word every 0.25 s)
// and the heap allocations they make once highlighting runs, counted by replacing the
// global allocator in this program. Frames on which the red word stays put must not
// allocate, nor frames on which it moves on (the label reuses its buffer); the
// frame on which the page is done starts the characters' stop and the arrow's pulse.

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/assets/TextAsset.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "story/HighlightTextOnTime.h"
#include "story/effects/PulsingEffect.h"
#include "story/effects/StoryEffectsContext.h"

namespace {
using namespace platform;
using Nomvale::UI::Story::HighlightTextOnTime;
using Nomvale::UI::Story::PulsingEffect;
using Nomvale::UI::Story::StoryEffectsContext;

constexpr int kWords = 60;
constexpr float kWordSeconds = 0.25f;

// Writes the page's strings table into `dir`; returns its timing file (a word every
// kWordSeconds).
std::string WritePage(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::string text;
    std::string timing = "[{\"words\":[";
    for (int i = 0; i < kWords; ++i) {
        text += (i ? " word" : "word") + std::to_string(i);
        timing += (i ? "," : "") + std::string("{\"data_start\":") + std::to_string((i + 1) * kWordSeconds) + "}";
    }
    timing += "]}]";
    std::ofstream(dir / "Stories.csv") << "entry,en,fr,key\npage," << text << "," << text << ",page\n";
    return timing;
}

double PerFrame(long long allocations, long long frames) {
    return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_ReadAlongFrame(benchmark::State& state) {
    Log::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "nomvale-bench-readalong";
    const std::string timing = WritePage(dir);

    EngineOptions o;
    o.headless = true;
    o.volatileSettings = true;
    o.dataDir = dir;
    Engine engine(o, std::make_unique<FixedClock>());
    LocalizationOptions strings;
    strings.stringsFolder = dir;
    engine.addSystem(std::make_unique<platform::Localization>(engine, strings));
    engine.scene().awaken();

    TextAsset timings;
    timings.path = "timing/page.json";
    timings.text = timing;
    Nomvale::StoryPageObject page;
    page.storyText = {"Stories", "page"};
    page.textAsset = &timings;
    StoryEffectsContext::currentPage = [&page] { return &page; };
    StoryEffectsContext::pageNO = [] { return 1; };
    StoryEffectsContext::vocalEnabled = [] { return true; };
    StoryEffectsContext::language = [] { return ::Localization::Language::English; };

    Scene& scene = engine.scene();
    GameObject& pageObject = scene.createObject("Page");
    pageObject.setActive(false);
    Label& label = scene.createObject("MeshText", &pageObject).addComponent<Label>();
    GameObject& next = scene.createObject("nextButton", &pageObject);
    PulsingEffect& arrow = scene.createObject("nextIcon", &next).addComponent<PulsingEffect>();
    auto& highlight = pageObject.addComponent<HighlightTextOnTime>();
    highlight.MeshText = &label;
    highlight.nextIcon = &arrow;
    highlight.textAsset = &timings;
    highlight.sentancesCount = {20, 20, 20};
    pageObject.setActive(true);
    engine.step();  // the first frame: the routine starts and the label gets its first text

    long long steadyAllocations = 0, steadyFrames = 0;
    long long changeAllocations = 0, changeFrames = 0;
    long long endAllocations = 0, endFrames = 0;
    std::string shown = label.text();
    for (auto _ : state) {
        if (next.activeSelf()) {  // the page has been read: read it again
            state.PauseTiming();
            pageObject.setActive(false);
            pageObject.setActive(true);
            engine.step();
            shown = label.text();
            state.ResumeTiming();
        }
        const long long before = bench::allocationCount();
        engine.step();
        const long long made = bench::allocationCount() - before;
        if (next.activeSelf()) {  // the last word's time is up: characters stop, arrow pulses
            endAllocations += made;
            ++endFrames;
        } else if (label.text() != shown) {
            changeAllocations += made;
            ++changeFrames;
            state.PauseTiming();
            shown = label.text();
            state.ResumeTiming();
        } else {
            steadyAllocations += made;
            ++steadyFrames;
        }
    }
    state.counters["allocs_per_steady_frame"] = PerFrame(steadyAllocations, steadyFrames);
    state.counters["allocs_per_word_change"] = PerFrame(changeAllocations, changeFrames);
    state.counters["allocs_at_page_end"] = PerFrame(endAllocations, endFrames);
    StoryEffectsContext::Reset();
}
BENCHMARK(BM_ReadAlongFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
