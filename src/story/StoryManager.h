#pragma once
// Sequences a story: opens it at page 0, moves between its five pages (children 0..4 of
// the story's root in `stories`), hands over to the gobble session after pages 0..3, to
// the plate game after it, to the balanced-meal game after the fourth plate game, and
// back to the story selection screen. Keeps the names of the collected marbles and hands
// them to the save file. One instance in the game scene, reached through `instance`
// (set just before its first frame); the collection is read from the save file when it is
// created. The mini-games are objects of the scene that it only activates and deactivates.
//
// Music volumes: 0.15 while a story page is shown, 0.1 back on the selection screen.
// OpenBalancedMealMiniGame resumes 100 ms (real time) later on the main thread. Indexes
// outside `stories` or a page outside its root are skipped with a warning.
//
// The device back key on a story page does what the page's home button does (the pages are
// not on the panel stack, so the panel manager's step back would leave the page playing
// under the home screen); it asks before the panel manager.
//
// Editor fields: "stories", "game2MyPlate", "game1Gobble", "storyNO", "pageNO", "lastCount".
// storyData is set by code from the loaded content (ContentSet::storyData).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/CollectedMarbleList.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/schedule/Task.h"
#include "shell/IDeviceBackListener.h"
#include "story/content/StoryDataObject.h"

namespace Nomvale::UI {
class DeviceBackManager;
}

namespace Nomvale::StoryManager {

class StoryManager : public platform::Behaviour, public UI::IDeviceBackListener {
public:
    static constexpr int kBackKeyPriority = -1;
    static constexpr float kStoryMusicVolume = 0.15f;
    static constexpr float kSelectionMusicVolume = 0.1f;
    static constexpr int kBalancedMealDelayMs = 100;
    static constexpr int kLastPage = 4;

    const StoryDataObject* storyData = nullptr;
    std::int32_t storyNO = 0;
    std::int32_t pageNO = 0;
    std::vector<platform::Ref<platform::GameObject>> stories;
    static platform::Ref<StoryManager> instance;
    platform::Ref<platform::GameObject> game2MyPlate;
    platform::Ref<platform::GameObject> game1Gobble;
    std::optional<SaveSystem::CollectedMarbleList> collectedMarbles;
    std::int32_t lastCount = 0;

    // Puts the plate game in balanced-meal mode (its isBalancedMeal flag on, its glow
    // object active); the plate game installs it. Unset, the step is logged and skipped.
    static std::function<void()> enterBalancedMealMode;

    void visitFields(platform::FieldVisitor& v) override;
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

    void LoadCollcetedMarbles();
    void OpenStory(int i);
    void OpenStoryPage();
    void NextStory();
    void PrevStory();
    void OpenGobbleSession();
    void OpenMyPlateLearning();
    void OpenBalancedMealMiniGame();
    void CloseAllStory();
    void SaveData(std::string s);
    void SaveMarblesData();

    bool OnDeviceBack() override;

    // The page object of `pageNO` in story `storyNO`; nullptr when there is none.
    platform::GameObject* CurrentPage() const;

private:
    platform::Ref<UI::DeviceBackManager> deviceBackManager_;

    void SetCurrentPageActive(bool active);
    static void SetMusicVolume(float volume);
    static platform::Task BalancedMealAfterDelay(platform::Ref<StoryManager> self);
};

}  // namespace Nomvale::StoryManager
