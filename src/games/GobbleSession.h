#pragma once
// The gobble session, the first mini-game after a story page: four hippos around a pond
// bite when their buttons are tapped; the game drops the page's 16 marbles into the pond
// one every spawnTimer seconds, with a ripple and a splash, and every marble a hippo eats
// is counted in its colour's tally and the total. When all 16 have left the pond (eaten
// or expired), one to three stars pop up, the next arrow pulses and, if the last one was
// eaten, a voice-over invites the child on 5 s later. Next leads to the plate game with
// the marbles eaten; home leaves the story; a tally button opens the food group's info
// screen in gobble mode with the game time frozen.
//
// Lifecycle: one long-lived object that the story manager activates after a page and
// deactivates when the child moves on. Every activation resets the game (Waiting); the
// start button begins play (Playing); the 16th marble gone ends it (Over). Deactivation
// clears the pond (marbles and stars), stops the arrow, the burst and every routine.
// Just before its first frame it publishes itself as `inst` and divides animTime by
// animSpeed. Buttons are wired once, when it is created.
//
// Seconds are scaled game time throughout; positions are world units. Class-level values
// (inst, eatenCnt, destroyCnt) belong to the main thread.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "games/GobbleGameData.h"
#include "platform/assets/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "story/content/GameSoundData.h"
#include "story/content/MarbleCategory.h"
#include "story/content/MarbleType.h"

namespace platform {
class Button;
class CircleCollider2D;
class Label;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace platform

namespace Nomvale::UI::Story {
class PulsingEffect;
}

namespace Nomvale::Games {

class Marble;

class GobbleSession : public platform::Behaviour {
public:
    static constexpr int kHippoCount = 4;
    static constexpr int kTallyCount = 6;
    static constexpr int kStoryDecorCount = 4;
    // The game is over once more than this many marbles have left the pond.
    static constexpr int kLastMarble = GameSoundData::kPlayMarbleCount - 1;
    static constexpr float kNextArrowVoiceDelay = 5;
    // Where the mouth collider rests, in its parent's axes; the bite moves it to (0, 0, 0).
    static constexpr platform::Vec3 kMouthRest{-2.5f, 0, 0};

    std::vector<platform::Ref<platform::Transform>> ripples;
    std::vector<float> scales;
    platform::Ref<platform::GameObject> Marble;
    std::vector<platform::Ref<platform::SkeletonAnimation>> spines;
    std::vector<platform::Ref<platform::Button>> buttons;
    std::vector<platform::Ref<platform::CircleCollider2D>> colliders;
    platform::Ref<platform::Button> StartButton;
    platform::Ref<platform::Transform> parentMarble;
    platform::Ref<platform::Button> nextButton;
    platform::Ref<platform::Button> homeButton;
    float animTime = 0.6f;
    float animSpeed = 1;
    const GameSoundData* data = nullptr;
    GobbleGameData gobbleGameData;
    GobbleGameData gobbledMarbles;
    std::array<bool, kHippoCount> canEat{true, true, true, true};
    std::vector<std::string> tags{"one", "two", "three", "four"};
    platform::Ref<platform::GameObject> countDown;
    std::vector<int> tallyCount = std::vector<int>(kTallyCount, 0);
    std::vector<platform::Ref<platform::Label>> tallyCountText =
        std::vector<platform::Ref<platform::Label>>(kTallyCount);
    std::vector<platform::Ref<platform::Transform>> tallyCountIcon =
        std::vector<platform::Ref<platform::Transform>>(kTallyCount);
    std::vector<platform::Ref<platform::Button>> tallyCountButtons =
        std::vector<platform::Ref<platform::Button>>(kTallyCount);
    float finalTime = 0.2f;
    float initialScale = 1;
    float finalScale = 1.2f;
    platform::Ref<platform::Label> totalTally;
    std::vector<platform::Ref<platform::GameObject>> storyDecor =
        std::vector<platform::Ref<platform::GameObject>>(kStoryDecorCount);
    float spawnTimer = 1.5f;
    platform::Ref<UI::Story::PulsingEffect> nextIcon;
    platform::Ref<platform::GameObject> burstGrafics;
    platform::Ref<platform::GameObject> star;
    const platform::AudioClip* foodTitleClip = nullptr;

    static platform::Ref<GobbleSession> inst;
    static int eatenCnt;
    static int destroyCnt;

    // The food marble info screen (built with the collection): given the tally's food
    // group, sets its shared values (isGobbleSession, categary, mType) and shows itself
    // through the panel manager, hiding the previous panel. Unset: the tally buttons only log.
    static std::function<void(MarbleType, MarbleCategory)> showFoodMarbleInfo;
    // The spoken name of a food group (the category table screen's shared clips), or nullptr.
    static std::function<const platform::AudioClip*(MarbleCategory)> foodGroupNameClip;

    void visitFields(platform::FieldVisitor& v) override;
    void OnCreated() override;
    void OnEnabled() override;
    void Start() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    void SetGameStart();
    void EatFood(int i);
    void OnEatMarble(const std::string& tag, platform::GameObject& go, const MarbleAsset& marble);
    void SetTalleyCountText(int index);
    platform::Routine AnimateTallyCountIcon(int index);
    void onTallyCountButton(int catagoryIndex);
    void OnNextButton();
    void OnHomeButton();
    void GetRandomSprite(Games::Marble& marble);
    platform::Color GetColorAlpha(platform::SpriteRenderer& img, float a);

    platform::Routine WaterAnimation();
    platform::Routine Start1();
    platform::Routine GenerateMarbles();
    platform::Routine GenerateStars();
    platform::Routine Nextbutton();

    // True once the game is over and the next arrow pulses.
    bool IsOver() const;
    // The end of the game after the last marble left by expiring: arrow, burst, stars.
    void EndByExpiry();
    // State of the game: "Waiting", "Playing" or "Over" (for the automation).
    std::string_view StateName() const;
    // Stars shown now (children of parentMarble that are stars).
    int StarsShown() const;

private:
    void OnHippoTap(int j);
    static void PlayVoice(const platform::AudioClip* clip);
    bool started_ = false;
};

}  // namespace Nomvale::Games
