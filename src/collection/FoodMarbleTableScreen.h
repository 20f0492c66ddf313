#pragma once
// The entry to the food marble collection: a table of the six food groups with a speaking
// hippo, opened from the home screen's "My foods" button and the carousel's food-group
// card. The first time it is shown after being entered from outside (English, "Vocal" on)
// a voice-over introduces it while the hippo talks; choosing a group speaks its name and
// opens the food marble info screen for it. The home button (and the back key) leaves and
// lets the next entry introduce the table again; coming back from the info screen does not.
//
// It publishes the six spoken group names as class-level clips (grain, fruit, veg,
// protien, dairy, dessert), set just before its first frame, for the info screen's next
// button and the gobble session's tally buttons; the table is in the scene from launch.
// Music: 0.05 while shown, 0.1 once hidden.
//
// Editor fields: those of Panel; "homeButton", "content", the clips "grain1", "fruit1",
// "veg1", "protien1", "dairy1", "dessert1", "speakingHippo", "audioClip". The six group
// buttons call SelectCategary with their MarbleCategory member name (authored calls).

#include <string_view>

#include "platform/assets/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"
#include "story/content/MarbleCategory.h"

namespace Nomvale::UI::FoodMarbleInfo {

class FoodMarbleTableScreen : public Panel {
public:
    static constexpr float kMusicVolume = 0.05f;
    static constexpr float kHiddenMusicVolume = 0.1f;
    static constexpr float kHippoTalkingSpeed = 0.7f;

    platform::Ref<platform::Button> homeButton;
    platform::Ref<platform::GameObject> content;
    const platform::AudioClip* grain1 = nullptr;
    const platform::AudioClip* fruit1 = nullptr;
    const platform::AudioClip* veg1 = nullptr;
    const platform::AudioClip* protien1 = nullptr;
    const platform::AudioClip* dairy1 = nullptr;
    const platform::AudioClip* dessert1 = nullptr;
    static const platform::AudioClip* grain;
    static const platform::AudioClip* fruit;
    static const platform::AudioClip* veg;
    static const platform::AudioClip* protien;
    static const platform::AudioClip* dairy;
    static const platform::AudioClip* dessert;
    platform::Ref<platform::SkeletonGraphic> speakingHippo;
    platform::Ref<platform::AudioSource> audioClip;
    bool oneShot = false;

    void visitFields(platform::FieldVisitor& v) override;
    void Start() override;
    void Show() override;
    using Panel::Show;
    void Hide() override;
    // The back key: as the home button (the panel manager then steps back).
    void OnBack() override;

    void SelectCategary(std::string_view Category);
    void SelectCategory(MarbleCategory Category);
    void PlayCategoryName(MarbleCategory category);
    void HomoButton();
    platform::Routine HippoSpeaking(float t);

    // The shared name clip of a group, or nullptr (before the table's first frame, or for a
    // value outside the six).
    static const platform::AudioClip* NameClip(MarbleCategory category);
};

}  // namespace Nomvale::UI::FoodMarbleInfo
