// One frame of an idle scene of 1000 objects with 200 running tweens and 200 waiting
// routines, and the heap allocations it makes in steady state (counted by replacing the
// global allocator in this program).

#include <filesystem>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"

namespace {
using namespace platform;

struct Waiter : Behaviour {};

Routine waitLong() {
    for (;;) co_await WaitForSeconds(3600.0f);
}

void BM_IdleSceneFrame(benchmark::State& state) {
    Log::SetEcho(false);
    EngineOptions o;
    o.volatileSettings = true;
    o.dataDir = std::filesystem::temp_directory_path() / "nomvale-bench";
    Engine engine(o, std::make_unique<FixedClock>());
    Scene& scene = engine.scene();
    scene.awaken();
    for (int i = 0; i < 1000; ++i) {
        GameObject& obj = scene.createObject("object" + std::to_string(i));
        if (i < 200) {
            engine.tweens().LocalMoveX(obj.transform(), 10, 2.0f).SetLoops(-1, LoopType::Yoyo);
        } else if (i < 400) {
            obj.addComponent<Waiter>().StartRoutine(waitLong());
        }
    }
    for (int i = 0; i < 120; ++i) engine.step();  // reach steady state

    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = bench::allocationCount();
        engine.step();
        allocations += bench::allocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_IdleSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
