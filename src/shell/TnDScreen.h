#pragma once
// The terms screen: its accept button shows the loading overlay (PreLoader) for 1 s of
// game time, then pushes the home screen and hides the overlay. The acceptance is not
// stored. Pressing accept again within that second schedules another hand-over (home is
// shown once per press; the overlay stays up and its auto-hide is re-armed).
// Only the game-over screen's login button leads here.
//
// Editor fields: those of Panel, "acceptButton".

#include <string_view>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "shell/Panel.h"

namespace Nomvale::UI::TermsAndCondition {

class TnDScreen : public Panel {
public:
    static constexpr float kLoadingSeconds = 1.0f;

    platform::Ref<platform::Button> acceptButton;

    TnDScreen() { isBackAllowed = true; }
    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    void OnAcceptButton();

private:
    void OnLoaded();
};

}  // namespace Nomvale::UI::TermsAndCondition
