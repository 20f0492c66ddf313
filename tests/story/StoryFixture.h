#pragma once
// The shell of ShellTest plus what a story needs around it: a tick timer, a sound manager
// with a music source (no clips), a bare story selection screen, two
// stories of five inactive pages, the two mini-game objects and the story manager.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "collection/SaveSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "shell/ShellFixture.h"
#include "shell/TickTimer.h"
#include "story/StoryManager.h"
#include "story/carousel/StorySelectionScreen.h"

namespace nvtest {

// The story carousel's screen, with none of its cards or buttons.
using StorySelectionScreen = Nomvale::UI::StorySelectionScreen;

class StoryTest : public ShellTest {
protected:
    using Manager = Nomvale::StoryManager::StoryManager;

    void SetUp() override {
        ShellTest::SetUp();
        std::filesystem::remove(Nomvale::SaveSystem::SaveSystem::FilePath());
        scene().createObject("TickTimer").addComponent<Nomvale::Utils::TickTimer>();
        platform::GameObject& soundObject = scene().createObject("SoundManager");
        music = &soundObject.addComponent<platform::AudioSource>();
        sound = &soundObject.addComponent<Nomvale::SoundManager>();
        sound->bgSource = music;
        selection = &AddPanel<StorySelectionScreen>();
        for (int s = 0; s < 2; ++s) {
            platform::GameObject& root = scene().createObject("Story" + std::to_string(s + 1));
            for (int p = 0; p < 5; ++p) scene().createObject("Page" + std::to_string(p), &root).setActive(false);
            roots.push_back(&root);
        }
        gobble = &scene().createObject("game1Gobble");
        gobble->setActive(false);
        plate = &scene().createObject("game2MyPlate");
        plate->setActive(false);
    }
    void TearDown() override {
        Manager::enterBalancedMealMode = nullptr;
        ShellTest::TearDown();
    }

    // The story manager wired to the objects above, past its first frame.
    Manager& CreateManager() {
        manager = &scene().createObject("StoryManager").addComponent<Manager>();
        for (platform::GameObject* root : roots) manager->stories.push_back(root);
        manager->game1Gobble = gobble;
        manager->game2MyPlate = plate;
        Register();
        Nomvale::UI::PanelManager::ShowPanel<StorySelectionScreen>(true);
        return *manager;
    }

    // What is on screen: the active pages ("s1p0"), "gobble", "plate", "selection".
    std::string Screen() const {
        std::string on;
        auto add = [&on](const std::string& what) { on += (on.empty() ? "" : " ") + what; };
        for (std::size_t s = 0; s < roots.size(); ++s)
            for (std::size_t p = 0; p < roots[s]->childCount(); ++p)
                if (roots[s]->child(p).activeSelf()) add("s" + std::to_string(s) + "p" + std::to_string(p));
        if (gobble->activeSelf()) add("gobble");
        if (plate->activeSelf()) add("plate");
        if (selection->IsShown()) add("selection");
        return on;
    }

    platform::AudioSource* music = nullptr;
    Nomvale::SoundManager* sound = nullptr;
    StorySelectionScreen* selection = nullptr;
    std::vector<platform::GameObject*> roots;
    platform::GameObject* gobble = nullptr;
    platform::GameObject* plate = nullptr;
    Manager* manager = nullptr;
};

}  // namespace nvtest
