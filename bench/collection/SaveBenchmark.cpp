// Saving and loading a collection of 1000 marble names (target: under 2 ms each), in
// memory (the stream alone) and through the data folder (atomic write with its flush to
// disk, and the read back).

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "collection/SaveFileFormat.h"
#include "collection/SaveSystem.h"
#include "platform/Engine.h"
#include "platform/core/Clock.h"

namespace {

using Nomvale::SaveSystem::CollectedMarbleList;
using Nomvale::SaveSystem::SaveFileFormat;
using Nomvale::SaveSystem::SaveSystem;

// The names run from sweet-potato_0 to sweet-potato_999 and are all different, so the list does
// not depend on how Add treats a duplicate.
SaveData thousandNames() {
    SaveData data{CollectedMarbleList{}};
    for (int i = 0; i < 1000; ++i) data.collectedMarble->Add("sweet-potato_" + std::to_string(i));
    return data;
}

void BM_WriteStream(benchmark::State& state) {
    // Built before the loop, so only Write is timed.
    const SaveData data = thousandNames();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::Write(data));
}
BENCHMARK(BM_WriteStream)->Unit(benchmark::kMicrosecond);

void BM_ReadStream(benchmark::State& state) {
    const std::string bytes = SaveFileFormat::Write(thousandNames());
    for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::Read(bytes));
    // Iterations times the size of one stream lets the library report a throughput beside the
    // time.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadStream)->Unit(benchmark::kMicrosecond);

// Owns an engine whose data folder is made for this run. The file benchmarks keep one alive for
// their whole length, since SaveSystem is called without a folder.
class DataFolder {
public:
    DataFolder() {
        platform::EngineOptions o;
        o.volatileSettings = true;
        // The process id keeps two runs at the same time out of each other's folder.
        o.dataDir = std::filesystem::temp_directory_path() / ("nomvale-bench-save-" + std::to_string(::getpid()));
        engine_ = std::make_unique<platform::Engine>(o, std::make_unique<platform::FixedClock>());
    }
    // The path must be read while the engine exists, and the engine must be gone before its folder
    // is removed.
    ~DataFolder() {
        const auto folder = engine_->dataFolder();
        engine_.reset();
        std::filesystem::remove_all(folder);
    }

private:
    std::unique_ptr<platform::Engine> engine_;
};

void BM_SaveDataToFile(benchmark::State& state) {
    const DataFolder folder;
    const SaveData data = thousandNames();
    for (auto _ : state) SaveSystem::SaveDataToFile(data);
}
BENCHMARK(BM_SaveDataToFile)->Unit(benchmark::kMicrosecond);

void BM_LoadData(benchmark::State& state) {
    const DataFolder folder;
    // One save up front gives LoadData a file to read; it is not timed.
    SaveSystem::SaveDataToFile(thousandNames());
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::LoadData());
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
