// Entry point of the game: parses the command line, builds the engine with a window or
// headless, reads the content, loads the game scene and runs the frame loop (or an
// automation script), or with --check only checks the content. Exit status: 0 done, 1 the
// device or a script failed, 2 bad arguments, content or scene.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>

#include <SDL.h>

#include "app/CommandLine.h"
#include "app/GameContentCheck.h"
#include "app/GameMonkey.h"
#include "app/GameSetup.h"
#include "app/SceneCatalogue.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/assets/AssetStore.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/automation/Monkey.h"
#include "platform/core/Log.h"

namespace {

// Removes what earlier runs wrote to the data folder (only the game's own files).
void forgetSavedState(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const char* name : {"settings.json", "settings.json.tmp", "MarbleData.no", "MarbleData.no.tmp"})
        std::filesystem::remove(folder / name, ec);
}

// Drives the game with the automation script `script` ("-": standard input); the exit
// status of the run.
int runScript(platform::Engine& engine, const std::string& script) {
    platform::AutomationDriver driver(engine, std::cout, std::cerr);
    Nomvale::AddGameAutomation(driver, engine);
    if (script == "-") return driver.run(std::cin, "stdin") ? 0 : 1;
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(script, ec)) in.open(script);
    if (!in.is_open()) {
        std::cerr << "nomvale: cannot open script " << script
                  << (std::filesystem::is_directory(script, ec) ? " (a folder)" : "") << "\n";
        return 2;
    }
    return driver.run(in, script) ? 0 : 1;
}

// Checks the content as the game loads it and lists what is wrong; 0 when nothing is, 2
// otherwise.
int checkContent(const std::filesystem::path& contentRoot) {
    platform::Log::SetEcho(true, platform::LogLevel::Warning);
    platform::AssetStore store(contentRoot);
    std::vector<platform::FileProblem> problems;
    Nomvale::GameContentCheck::Counts counts;
    Nomvale::GameContentCheck::Run(store, problems, &counts);
    for (const std::string& line : platform::problemLines(problems)) std::cerr << line << "\n";
    std::cout << "read " << counts.describe() << "\n";
    std::cout << (problems.empty() ? "content complete: nothing missing\n"
                                   : std::to_string(problems.size()) + " problem(s) in the content\n");
    return problems.empty() ? 0 : 2;
}

// Sends `events` random events with the game's invariants checked after each; 0 when all
// held, 1 at the first failure (reported on stderr).
int runMonkey(platform::Engine& engine, const Nomvale::CommandLine& cl) {
    platform::AutomationDriver driver(engine, std::cout, std::cerr);
    Nomvale::AddGameAutomation(driver, engine);
    Nomvale::GameMonkey game(engine);
    platform::Monkey monkey(engine, driver, game, {*engine.options().seed, cl.monkey, cl.monkeyScript}, std::cout,
                            std::cerr);
    return monkey.run() ? 0 : 1;
}

platform::EngineOptions engineOptions(const Nomvale::CommandLine& cl) {
    platform::EngineOptions options;
    options.headless = cl.headless;
    options.dataDir = cl.dataDir;
    options.contentDir = cl.contentDir;
    options.seed = cl.seed;
    // A monkey run is repeatable: without --seed it picks one and says which.
    if (cl.monkey >= 0 && !options.seed) {
        options.seed = std::random_device{}();
        std::cout << "monkey: seed " << *options.seed << "\n";
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Nomvale::CommandLine cl;
    std::string error;
    if (!cl.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::cerr << "nomvale: " << error << "\n" << Nomvale::CommandLine::usage();
        return 2;
    }
    // The game's info and warning lines would drown a monkey's report; errors still show.
    if (cl.monkey >= 0) platform::Log::SetEcho(true, platform::LogLevel::Error);
    if (cl.help) {
        std::cout << Nomvale::CommandLine::usage();
        return 0;
    }

    const std::filesystem::path contentRoot =
        cl.contentDir.empty() ? platform::AssetStore::defaultContentRoot() : std::filesystem::path(cl.contentDir);
    if (cl.check) return checkContent(contentRoot);
    const Nomvale::SceneCatalogue scenes(contentRoot);
    if (cl.scene == "list") {
        for (const auto& entry : scenes.entries()) std::cout << entry.name << "  " << entry.file.string() << "\n";
        return 0;
    }
    const std::optional<std::filesystem::path> sceneFile = scenes.resolve(cl.scene, error);
    if (!sceneFile) {
        std::cerr << "nomvale: " << error << "\n";
        return 2;
    }

    const platform::EngineOptions options = engineOptions(cl);
    // A named data folder must be usable; the device's own one that cannot be made leaves
    // the game playing with its settings in memory (the engine logs it).
    if (std::string why; !cl.dataDir.empty() && !platform::Engine::makeDataFolder(cl.dataDir, why)) {
        std::cerr << "nomvale: " << why << "\n";
        return 1;
    }
    if (cl.fresh) forgetSavedState(platform::Engine::dataFolderFor(options));

    std::unique_ptr<platform::Clock> clock;
    if (cl.headless)
        clock = std::make_unique<platform::FixedClock>();
    else
        clock = std::make_unique<platform::RealClock>();
    platform::Engine engine(options, std::move(clock));
    Nomvale::DeclareGameSettings(engine);

    platform::PlatformConfig config;
    config.headless = cl.headless;
    config.width = cl.width;
    config.height = cl.height;
    config.fullscreen = cl.fullscreen;
    if (!platform::installPlatform(engine, config, error)) {
        std::cerr << "nomvale: " << error << "\n";
        return 1;
    }
    if (!Nomvale::InstallGame(engine, error)) {
        std::cerr << "nomvale: " << error << "\n";
        return 2;
    }

    if (std::vector<platform::FileProblem> problems; !Nomvale::LoadGameScene(engine, *sceneFile, problems)) {
        std::cerr << "nomvale: the scene cannot be loaded:\n";
        for (const std::string& e : platform::problemLines(problems)) std::cerr << "  " << e << "\n";
        return 2;
    }
    engine.scene().awaken();
    Nomvale::StartGame(engine);

    if (!cl.script.empty()) return runScript(engine, cl.script);
    if (cl.monkey >= 0) return runMonkey(engine, cl);

    if (cl.headless && cl.frames < 0)
        platform::Log::Warning("Headless run without --script or --frames: running 1 frame");
    const int limit = cl.frames >= 0 ? cl.frames : (cl.headless ? 1 : -1);
    for (int frames = 0; !engine.quitRequested() && (limit < 0 || frames < limit); ++frames) engine.step();
    return 0;
}
