#pragma once
// The parents' page, reached from the settings screen behind the age gate: opens the
// maker's privacy-policy page and the contact page of its website in the system
// browser (addresses from GrownUpSettings), leads to the feedback screen, and goes back.
//
// Editor fields: those of Panel, "keepInTouchButton", "giveFeedbackButton", "backButton",
// "privacyButton". GotSceneObject is callable from authored event lists
// ("ParentsPageScreen.GotSceneObject", e.g. a listener of the age gate's "res").

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::ParentsPage {

class ParentsPageScreen : public Panel {
public:
    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    // Writes a diagnostic line naming `game` (an absent object gives an empty name).
    void GotSceneObject(platform::GameObject* game);

private:
    void OnPrivacyPolicyButton();
    void OnFeedbackButton();
    void OnKeepInTouchButton();
    void OnBackButton();

    platform::Ref<platform::Button> keepInTouchButton;
    platform::Ref<platform::Button> giveFeedbackButton;
    platform::Ref<platform::Button> backButton;
    platform::Ref<platform::Button> privacyButton;
};

}  // namespace Nomvale::UI::ParentsPage
