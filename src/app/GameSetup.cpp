#include "app/GameSetup.h"

#include <nlohmann/json.hpp>

#include "audio/AudioComponents.h"
#include "platform/AutomationDriver.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/localization/Localization.h"
#include "platform/web/UrlOpener.h"
#include "shell/ShellComponents.h"

namespace Nomvale {

void InstallGame(platform::Engine& engine) {
    (void)engine;
    UI::RegisterShellComponents();
    RegisterAudioComponents();
}

void AddGameAutomation(platform::AutomationDriver& driver, platform::Engine& engine) {
    driver.addStateProvider([&engine](nlohmann::json& state) {
        // The two stored sound settings (null until the sound manager first stores them).
        const platform::SettingsStore& s = engine.settings();
        for (const char* key : {"Sound", "Vocal"})
            state[key] = s.HasKey(key) ? nlohmann::json(s.GetFloat(key)) : nlohmann::json(nullptr);
        state["language"] = platform::Localization::of(engine).selectedLocale().code();
        nlohmann::json audio = nlohmann::json::object();
        if (auto* a = engine.system<platform::AudioSystem>())
            for (platform::AudioSource* source : a->sources()) audio[source->gameObject().path()] = source->describe();
        state["audio"] = audio;
        nlohmann::json urls = nlohmann::json::array();
        for (const std::string& url : platform::UrlOpener::of(engine).requests()) urls.push_back(url);
        state["openedUrls"] = urls;
    });
}

}  // namespace Nomvale
