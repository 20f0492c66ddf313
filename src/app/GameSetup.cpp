#include "app/GameSetup.h"

#include "platform/AutomationDriver.h"
#include "platform/Engine.h"

namespace Nomvale {

void InstallGame(platform::Engine& engine) { (void)engine; }

void AddGameAutomation(platform::AutomationDriver& driver, platform::Engine& engine) {
    // The two stored sound settings (null until the sound manager first stores them).
    driver.addStateProvider([&engine](nlohmann::json& state) {
        for (const char* key : {"Sound", "Vocal"}) {
            const platform::SettingsStore& s = engine.settings();
            state[key] = s.HasKey(key) ? nlohmann::json(s.GetFloat(key)) : nlohmann::json(nullptr);
        }
    });
}

}  // namespace Nomvale
