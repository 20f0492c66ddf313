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
// One way out of a story: LeaveStory, which the back key and the home button of every
// screen of a story (a page, the gobble session, the plate game, the balanced-meal game)
// call. The pages and games are not on the panel stack, so the panel manager's step back
// alone would leave them playing under the home screen; the manager therefore asks for the
// back key before the panel manager. While a page or game is open, the back key leaves the
// story, unless a screen is shown over it (the food info screen over the gobble session):
// that one is closed first (a panel manager step back), the story staying in front of the
// selection screen it covers. While a card's opening waits for its spoken title
// (OpenStoryAfter), it cancels the opening and lets the panel manager step back from the
// carousel as usual.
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

    // OpenStory(i) after `delayMs` milliseconds of real time (at once for 0): a story card's
    // opening once its spoken title has ended. A later call replaces a waiting one;
    // LeaveStory and CancelOpening drop it.
    void OpenStoryAfter(int i, int delayMs);
    bool IsOpeningPending() const { return pendingOpening_.has_value(); }
    // Drops a waiting opening and silences its spoken title.
    void CancelOpening();
    // Whether a page or mini-game of a story is open, or the balanced-meal game is about to
    // open.
    bool IsInStory() const;
    // Whether the balanced-meal game is about to open (the plate game closed, its 100 ms
    // hand-over running): the one moment of a story with no page or game active.
    bool IsBalancedMealPending() const { return balancedMealPending_; }
    // Leaves the story for the story selection screen, from wherever it is: drops a waiting
    // opening or balanced-meal hand-over, stops the narration and the spoken clips, closes
    // the page and the mini-games, and writes the collection when the plate game or the
    // balanced-meal game is left (as their home buttons do). Then CloseAllStory.
    void LeaveStory();
    void SaveData(const std::string& s);
    void SaveMarblesData();

    bool OnDeviceBack() override;

    // The page object of `pageNO` in story `storyNO`; nullptr when there is none.
    platform::GameObject* CurrentPage() const;

private:
    platform::Ref<UI::DeviceBackManager> deviceBackManager_;
    std::optional<int> pendingOpening_;  // the story a card is about to open
    bool balancedMealPending_ = false;
    // Bumped by every cancellation; a wait that finds another value was cancelled.
    unsigned opening_ = 0;
    unsigned handOver_ = 0;

    void SetCurrentPageActive(bool active);
    static void SetMusicVolume(float volume);
    static platform::Task BalancedMealAfterDelay(platform::Ref<StoryManager> self, unsigned handOver);
    static platform::Task OpenStoryAfterDelay(platform::Ref<StoryManager> self, int i, int delayMs, unsigned opening);
    void CloseGames();
    // Whether the top of the panel stack is a screen shown over the story (not the story
    // selection screen the story covers).
    static bool PanelShownOverStory();
};

}  // namespace Nomvale::StoryManager
