/*
 * Builds the engine's parts, runs them frame by frame and tears them down in a fixed order. The
 * constructor publishes the instance through g_engine; step() then moves time forward once and
 * passes control through the systems, the scene and the schedulers, which all see that same frame
 * time.
 */
#include "platform/Engine.h"

#include <stdexcept>

#include <SDL.h>

#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

Engine* g_engine = nullptr;

fs::path resolveDataFolder(const EngineOptions& o);

}  // namespace

fs::path Engine::dataFolderFor(const EngineOptions& options) { return resolveDataFolder(options); }

bool Engine::makeDataFolder(const fs::path& folder, std::string& why) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing folder is no error for create_directories, so its return value says nothing; the
    // error code and the folder test decide.
    if (!ec && fs::is_directory(folder, ec)) return true;
    why = "the data folder " + folder.string() +
          " cannot be created: " + (ec ? ec.message() : std::string("not a folder"));
    return false;
}

namespace {

fs::path resolveDataFolder(const EngineOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (char* pref = SDL_GetPrefPath("Nomvale", "Nomvale")) {
        fs::path p(pref);
        // SDL allocated the string, so it goes back through SDL_free once the path holds a copy.
        SDL_free(pref);
        return p;
    }
    return fs::temp_directory_path() / "nomvale";
}

// The settings file, or none (settings in memory) when asked or when the data folder
// cannot be made.
fs::path settingsFile(const EngineOptions& o, const fs::path& folder) {
    std::string why;
    if (!Engine::makeDataFolder(folder, why)) {
        Log::Error(why + "; settings are kept in memory only");
        return {};
    }
    // An empty path means settings in memory.
    return o.volatileSettings ? fs::path{} : folder / "settings.json";
}

}  // namespace

// Members initialise in declaration order: dataFolder_ needs options_, the schedulers need time_,
// and settings_ needs dataFolder_. Keep that order in the class.
Engine::Engine(EngineOptions options, std::unique_ptr<Clock> clock)
    : options_(std::move(options)),
      dataFolder_(resolveDataFolder(options_)),
      clock_(std::move(clock)),
      routines_(time_),
      delayed_(time_),
      async_(time_),
      settings_(settingsFile(options_, dataFolder_)),
      assets_(options_.contentDir.empty() ? AssetStore::defaultContentRoot() : options_.contentDir) {
    // Throwing here skips ~Engine, so g_engine still points at the engine already running.
    if (g_engine) throw std::logic_error("only one engine may exist at a time");
    g_engine = this;
    if (options_.seed) {
        Random::shared().seed(*options_.seed);
        Random::effects().seed(*options_.seed);
    }
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // Systems shut down while the scene still exists and are destroyed after it. g_engine is
    // cleared last, so teardown code can still call current().
    for (auto& s : systems_) s->shutdown(*this);
    tweens_.KillAll();
    scene_->clear();
    scene_.reset();
    systems_.clear();
    g_engine = nullptr;
}

Engine& Engine::current() {
    if (!g_engine) throw std::logic_error("no engine is running");
    return *g_engine;
}

Engine* Engine::currentOrNull() { return g_engine; }

void Engine::step() {
    time_.advance(clock_->nextFrameSeconds(), AppLifecycle::paused());
    for (auto& s : systems_) s->beginFrame(*this);

    // Physics steps in scaled game time: none while the time scale is 0.
    fixedAccumulator_ += time_.deltaTime();
    const double fixed = time_.fixedDeltaTime();
    // With a fixed step of 0.02 s, a 0.05 s frame runs two steps and carries 0.01 s over. The 1e-9
    // absorbs rounding; the cap of 8 bounds the work of one slow frame.
    for (int steps = 0; fixedAccumulator_ + 1e-9 >= fixed && steps < 8; ++steps) {
        fixedAccumulator_ -= fixed;
        scene_->runFixedUpdate();
        for (auto& s : systems_) s->fixedStep(*this);
    }
    if (fixedAccumulator_ > fixed) fixedAccumulator_ = 0;  // fell behind: drop the backlog

    for (auto& s : systems_) s->beforeUpdate(*this);
    scene_->runStarts();
    scene_->runUpdate();
    routines_.resumeAll();
    delayed_.run();
    async_.runDue();
    tweens_.update(time_.deltaTime());
    for (auto& s : systems_) s->afterUpdate(*this);
    for (auto& s : systems_) s->render(*this);
    scene_->flushDestroyed();
}

void Engine::runFor(double seconds) {
    // The small slack keeps rounding in the summed clock time from adding an extra frame.
    const double end = time_.clockTime() + seconds - 1e-9;
    while (time_.clockTime() < end && !quit_) step();
}

}  // namespace platform
