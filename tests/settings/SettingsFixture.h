#pragma once
// The grown-up area as the game runs it: a headless engine with the whole platform, the
// real content and the test scene tests/data/scenes/settings_screens.json (the managers,
// and the screen files of the settings area included as the game scene includes them).
// Settings live on disk in a data folder of the test, so Relaunch() sees what the previous
// run stored. The sound manager gets the menu music, the click and the refusal sounds.

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>
#include <unistd.h>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/web/UrlOpener.h"
#include "settings/SettingsComponents.h"
#include "settings/localization/LocalizationService.h"
#include "shell/PanelManager.h"
#include "shell/ShellComponents.h"
#include "shell/home/HomeComponents.h"

namespace nvtest {

class SettingsTest : public ::testing::Test {
protected:
    static std::filesystem::path DataDir() {
        return std::filesystem::temp_directory_path() / ("nomvale-settings-test-" + std::to_string(::getpid()));
    }

    void SetUp() override {
        platform::Log::SetEcho(false);
        std::filesystem::remove_all(DataDir());
        Launch();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(DataDir());
        platform::Log::SetEcho(true);
    }

    // A new run on the same data folder (one engine at a time).
    void Relaunch() {
        engine.reset();
        Launch();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }

    // The scene object at a path from the root; fails the test when missing.
    platform::GameObject& At(const std::string& path) {
        platform::GameObject* o = engine->scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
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

    std::unique_ptr<platform::Engine> engine;

private:
    void Launch() {
        platform::EngineOptions o;
        o.headless = true;
        o.dataDir = DataDir();
        o.seed = 3;
        engine = std::make_unique<platform::Engine>(o, std::make_unique<platform::FixedClock>());
        std::string error;
        ASSERT_TRUE(platform::installPlatform(*engine, platform::PlatformConfig{}, error)) << error;
        Nomvale::UI::RegisterShellComponents();
        Nomvale::UI::RegisterHomeComponents();
        Nomvale::RegisterAudioComponents();
        Nomvale::RegisterSettingsComponents();
        platform::SceneLoader loader(engine->scene(), engine->assets(), platform::ComponentRegistry::global());
        const bool loaded =
            loader.load(std::filesystem::path(NOMVALE_TEST_DATA_DIR) / "scenes" / "settings_screens.json");
        std::string problems;
        for (const std::string& e : loader.errors()) problems += e + "\n";
        ASSERT_TRUE(loaded) << problems;
        engine->scene().awaken();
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
