#pragma once
// The plate game, the second mini-game after a story page: a plate of six sections, one
// per food group, and a tray of food marbles under it. The child drags each marble
// (MarbleMovement) onto the section of its colour; a marble released within kCatchDistance
// of a section of its colour is placed there (its picture shown on the section, its name
// spoken, its food collected through StoryManager::SaveData), anything else flies back.
// An empty tray ends the game: particles, the pulsing next arrow and, 5 s later, a
// voice-over. Normal mode deals exactly the marbles the hippos ate in the gobble session
// (their marble pictures) and speaks encouragements after the 3rd, 9th and 13th placement;
// balanced-meal mode (isBalancedMeal, once per story after the fourth plate game) deals
// the page's 16 marbles as bare food icons, praises every placement and answers a wrong
// drop that moved the marble farther than minDis. The info button shows the page's
// marbles on the food marble info screen as a checklist, the placed ones checked.
//
// The hippo of the current story stands beside the plate, frozen except while it speaks
// (HippoSpeaking: its playback speed is the speaking flag); its eyes follow the finger
// while the screen is held.
//
// Lifecycle: one long-lived object the story manager activates (Dealing: SetPoses deals
// the tray in about 200 ms; Playing; Done once the tray is empty) and deactivates (Closed).
// Every activation resets the game; deactivation silences it, stops its routines, delayed
// calls and pending steps, clears balanced-meal mode and freezes the hippo. It publishes
// itself as `inst` and installs the story manager's balanced-meal hand-over when created.
//
// Units: world units are the main camera's (distances between canvas objects are measured
// through the screen, as the child sees them); times in seconds of scaled game time, the
// short asynchronous steps in milliseconds of real time.

#include <array>
#include <string>
#include <vector>

#include "games/GobbleGameData.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"
#include "platform/schedule/Task.h"
#include "story/content/BalancedMealSoundData.h"
#include "story/content/GameSoundData.h"
#include "story/content/MarbleType.h"

namespace platform {
class Button;
class Canvas;
class GameObject;
class SkeletonGraphic;
class Transform;
}  // namespace platform

namespace Nomvale::UI::Story {
class PulsingEffect;
}

namespace Nomvale::UI::FoodMarbleInfo {
class FoodMarbleInfoScreen;
struct marbleCheckListData;
}  // namespace Nomvale::UI::FoodMarbleInfo

namespace Nomvale::Games {

class MarbleMovement;
class PlateHolder;

class MyPlateLearning : public platform::Behaviour {
public:
    static constexpr int kStoryCount = 4;
    // A marble is placed when closer than this to a section of its colour (x and y only).
    static constexpr float kCatchDistance = 2;
    static constexpr float kIntroDelay = 2;
    static constexpr float kClosingVoiceDelay = 5;
    static constexpr int kDealSettleMs = 100;
    static constexpr int kPraiseDelayMs = 1500;
    static constexpr int kEncourageDelayMs = 1000;
    // Placements followed by encourageMyPlate[0], [1], [2] in normal mode.
    static constexpr std::array<int, 3> kEncourageAt = {3, 9, 13};

    std::vector<platform::Ref<PlateHolder>> Plates;
    std::vector<MarbleType> PlateTypes;
    platform::Ref<platform::Button> nextButton;
    platform::Ref<platform::Button> homeButton;
    platform::Ref<platform::Button> infoButton;
    platform::Ref<UI::FoodMarbleInfo::FoodMarbleInfoScreen> foodMarbleInfoScreen;
    std::vector<platform::Ref<MarbleMovement>> marbles;
    std::vector<platform::Ref<MarbleMovement>> marblesMoved;
    std::vector<platform::Ref<MarbleMovement>> marblesAll;
    const GameSoundData* data = nullptr;
    platform::Ref<platform::Transform> Drager;
    platform::Ref<platform::Transform> Masking;
    platform::Ref<platform::Canvas> mycanvas;
    platform::Ref<platform::GameObject> HintPointer;
    float hintTime = 6;
    GobbleGameData gobbleGameData;
    platform::Ref<UI::Story::PulsingEffect> nextIcon;
    platform::Ref<platform::GameObject> particles;
    bool isBalancedMeal = false;
    const Nomvale::BalancedMealSoundData* BalancedMealSoundData = nullptr;
    float minDis = 1.5f;
    platform::Ref<platform::GameObject> glow;
    int marblesEatenCount = 0;
    int pageNO = 0;

    // The hippo of each story, its eyes (2 per story) and eyeballs.
    std::vector<platform::Ref<platform::Transform>> eyesAll =
        std::vector<platform::Ref<platform::Transform>>(2 * kStoryCount);
    std::vector<platform::Ref<platform::Transform>> eyeBallAll =
        std::vector<platform::Ref<platform::Transform>>(2 * kStoryCount);
    std::array<platform::Ref<platform::Transform>, 2> eyes;
    std::array<platform::Ref<platform::Transform>, 2> eyeBalls;
    std::vector<platform::Ref<platform::GameObject>> hippoBodyAll =
        std::vector<platform::Ref<platform::GameObject>>(kStoryCount);
    std::vector<platform::Ref<platform::SkeletonGraphic>> hippoSpineAll =
        std::vector<platform::Ref<platform::SkeletonGraphic>>(kStoryCount);
    platform::Ref<platform::SkeletonGraphic> hippo;

    static platform::Ref<MyPlateLearning> inst;

    void visitFields(platform::FieldVisitor& v) override;
    void OnCreated() override;
    void OnEnabled() override;
    void Start() override;
    void Update() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // A released marble: places it on the first section of its colour within reach, or
    // sends it back.
    void OnMarbleDropped(MarbleMovement& marble, MarbleType type);
    void ClickDetected(bool toHide);
    void ShowHint();
    void PlayHintInfoDelayed();
    void StopHintInfo();
    void GetRandomSprite(MarbleMovement& marble);
    platform::Task SetPoses();
    platform::Routine ShowParticles();
    void OnNextMove();
    void OnHomeButton();
    void OnMarbleInfoButton();
    // The checklist of the page: the placed marbles in placement order (checked), then each
    // of the page's marbles whose picture is not listed yet (unchecked).
    UI::FoodMarbleInfo::marbleCheckListData CheckList() const;

    // The hippo.
    void SetupHippo();
    void OnHippospeking(bool val, float t);
    platform::Task HippoSpeaking(float t);
    bool IsHippoSpeaking() const;

    // The state for the automation: "Dealing", "Playing", "Done" or "Closed".
    std::string_view StateName() const;
    // Distance in world units between two canvas points, in x and y only.
    float PlaneDistance(platform::Vec3 a, platform::Vec3 b) const;
    // The same in 3D (canvas objects lie in one plane, so the same value).
    float Distance(platform::Vec3 a, platform::Vec3 b) const { return PlaneDistance(a, b); }

private:
    std::vector<MarbleAsset>& CurrentPool();
    void UpdateEyes();
    // Bumped by every activation and deactivation: a pending step of an earlier one stops.
    unsigned generation_ = 0;
    bool dealt_ = false;
    bool subscribed_ = false;
};

}  // namespace Nomvale::Games
