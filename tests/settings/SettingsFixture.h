#pragma once
// The grown-up area as the game runs it: a headless engine with the whole platform, the
// real content and the test scene tests/data/scenes/settings_screens.json (the managers,
// and the screen files of the settings area included as the game scene includes them).
// Settings live on disk in a data folder of the test, so Relaunch() sees what the previous
// run stored. The sound manager gets the menu music, the click and the refusal sounds.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "platform/EngineFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Label.h"
#include "platform/ui/Button.h"
#include "platform/web/UrlOpener.h"
#include "settings/SettingsComponents.h"
#include "settings/localization/LocalizationService.h"
#include "shell/PanelManager.h"
#include "shell/ShellComponents.h"
#include "shell/home/HomeComponents.h"

namespace nvtest {

class SettingsTest : public EngineTest {
protected:
    static std::filesystem::path DataDir() { return testOptions().dataDir; }

    void SetUp() override {
        std::filesystem::remove_all(DataDir());
        Launch();
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(DataDir());
    }

    // A new run on the same data folder (one engine at a time).
    void Relaunch() { Launch(); }

    void Click(const std::string& path) {
        platform::Button* b = At(path).getComponent<platform::Button>();
        ASSERT_NE(b, nullptr) << path;
        EXPECT_TRUE(b->click()) << path;
    }
    std::string Text(const std::string& path) {
        const platform::Label* l = At(path).getComponent<platform::Label>();
        return l ? l->text() : std::string("<no label>");
    }
    template <class P>
    P& Screen() {
        P* p = Nomvale::UI::PanelManager::GetPanel<P>();
        if (!p) throw std::runtime_error("panel not registered");
        return *p;
    }
    // The stack, bottom first, as unqualified class names joined by spaces.
    static std::string Stack() {
        std::string s;
        for (const Nomvale::UI::PanelClass t : Nomvale::UI::PanelManager::instance->panelStack) {
            s += (s.empty() ? "" : " ") + std::string(t.shortName());
        }
        return s;
    }
    Nomvale::SoundManager& Sound() { return *Nomvale::SoundManager::inst.get(); }
    Localization::LocalizationService& Service() { return *Localization::LocalizationService::Get(); }

    static constexpr const char* kSettings = "Canvas/SettingScreen";
    static constexpr const char* kGate = "Canvas/AgeGateScreen";

private:
    void Launch() {
        platform::EngineOptions o = testOptions(3);
        o.volatileSettings = false;  // on disk, for Relaunch
        createEngine(o);
        ASSERT_NO_FATAL_FAILURE(installPlatform());
        Nomvale::UI::RegisterShellComponents();
        Nomvale::UI::RegisterHomeComponents();
        Nomvale::RegisterAudioComponents();
        Nomvale::RegisterSettingsComponents();
        ASSERT_NO_FATAL_FAILURE(loadScene("settings_screens.json"));
        Nomvale::StorySoundData clips;
        clips.buttonClick = engine->assets().clip("audio/sfx/click.ogg");
        clips.musicBg = engine->assets().clip("audio/music/menu.ogg");
        clips.refused = engine->assets().clip("audio/sfx/refuse.ogg");
        Nomvale::SoundManager::inst->UseContent(clips, nullptr, nullptr);
        // Panels register 0.1 s after creation; the key cache loads one table per frame.
        frames(12);
        platform::Log::ClearCaptured();
    }
};

}  // namespace nvtest
