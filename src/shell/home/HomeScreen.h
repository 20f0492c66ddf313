#pragma once
// The home screen: play (the story carousel), settings and food info (the food-group
// table), and two grown-up actions behind the age gate, the privacy policy (opened in
// the system browser) and more apps (the in-app web view). Whether a control reaches the
// grown-up actions is scene content (authored calls "HomeScreen.OnPrivacyPolicyButton",
// "HomeScreen.OnMoreAppsButton"). Going back never closes home (isBackAllowed false), so
// the back key cannot leave a child on an empty screen.
//
// From creation on, for the life of the app, shown or not: the pupils in `eyes` dart to
// the centre of their eyes and back (5 s rest; the eye at index i starts 0.3 s × (i / 4)
// later), and the two gears of the settings sign turn towards 359°, the shortest way,
// restarting every 10 s (so their start rotation decides the turn; game time).
// Every Show requests the menu music again and advances `cntr` through moreAppsImages.
//
// Editor fields: those of Panel, "playButton", "settingsButton", "marbleInfoButton",
// "eyes", "gearAsetting", "gearBsetting", "moreAppsImages" (not applied), "cntr".

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::Home {

class HomeScreen : public Panel {
public:
    static constexpr float kEyeRestSeconds = 5.0f;
    static constexpr float kEyeDartSeconds = 0.2f;
    static constexpr float kEyeGroupDelaySeconds = 0.3f;
    static constexpr float kGearTurnSeconds = 10.0f;
    static constexpr float kGearGoalDegrees = 359.0f;

    platform::Ref<platform::Button> playButton;
    platform::Ref<platform::Button> settingsButton;
    platform::Ref<platform::Button> marbleInfoButton;
    std::vector<platform::Ref<platform::Transform>> eyes;
    platform::Ref<platform::Transform> gearAsetting;
    platform::Ref<platform::Transform> gearBsetting;
    std::vector<const platform::Sprite*> moreAppsImages;
    std::int32_t cntr = 0;

    HomeScreen() { isBackAllowed = false; }
    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void Show() override;
    using Panel::Show;

    void OnPlayButton();
    void OnSettingsButton();
    void OnFoodInfoButton();
    // Set the age gate's verification callback, then show the gate.
    void OnPrivacyPolicyButton();
    void OnMoreAppsButton();

    // Makes the grown-up actions callable from scene files; call once at start-up.
    static void RegisterCallableMethods();

private:
    void OnVerifiedAgePrivacyPolicy();
    void AnimateEyes();
    void TurnGears();
};

}  // namespace Nomvale::UI::Home
