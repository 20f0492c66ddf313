// Feeds arbitrary bytes as an automation script (--script) to the driver on a headless
// engine with a small scene. Each line is a command; a bad one must end the run with an
// error line, never a crash, a hang or undefined behaviour. Screenshots are off (a script
// may name any file).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace {

platform::Engine& engine() {
    static std::unique_ptr<platform::Engine> e = [] {
        platform::Log::SetEcho(false);
        platform::EngineOptions o;
        o.volatileSettings = true;
        o.dataDir = std::filesystem::temp_directory_path() / "nomvale-fuzz-script";
        auto made = std::make_unique<platform::Engine>(o, std::make_unique<platform::FixedClock>());
        platform::PlatformConfig config;
        config.headless = true;
        config.width = 64;
        config.height = 48;
        std::string error;
        platform::installPlatform(*made, config, error);
        // Scripts may name any file for a screenshot: the fuzzer writes none.
        platform::AutomationDriver::hooks().screenshot = nullptr;
        platform::Scene& scene = made->scene();
        platform::GameObject& canvas = scene.createObject("Canvas", &scene.root(), true);
        scene.createObject("Button", &canvas, true);
        scene.awaken();
        return made;
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Engine& e = engine();
    std::ostringstream out, err;
    platform::AutomationDriver driver(e, out, err);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    driver.run(script, "fuzz");
    platform::Log::ClearCaptured();
    return 0;
}
