#pragma once
// The parental gate: a ten-key keypad on which a grown-up types a four-digit birth year.
// A screen that leads somewhere grown-up stores its verification callback first, then
// shows the gate:
//
//   AgeGateScreen::onVerifiedAgeGate = [this] { OnVerifiedAgePrivacyPolicy(); };
//   PanelManager::ShowPanel<AgeGateScreen>(true);
//
// A year that passes runs the callback once; the callback clears onVerifiedAgeGate as its
// first step, closes the gate with PanelManager::PrevPanel(false, false) and goes on to
// its destination. Any other complete year clears the callback and shows the grown-up it
// was not taken: the entry shakes, its digits red, with the refusal sound, for
// kRefusalSeconds (keys do nothing meanwhile); then the gate closes. The gate's back
// button clears the callback and closes the gate at once (also during the shake). Showing the gate with no callback set
// closes it at once. The device back key closes it without clearing the callback (the next opener replaces it).
//
// The test: the typed year is greater than the earliest accepted birth year and the
// current local year minus it is greater than the adult age (settings, GrownUpSettings.h;
// defaults 1900 and 18 years). It runs at the first key press that brings the value of
// the digits to 1000 or more, so leading zeros count as digits but not towards the value.
//
// Editor fields: those of Panel, "keyBoardButttons" (10 buttons in digit order: element j
// types j), "res" (listeners receiving a scene object, raised with the gate's own object
// once per key while the gate is created), "ageText" (the digits typed so far),
// "backButton", "backSpaceButton". Every key press also plays the button-click sound.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Label.h"
#include "platform/schedule/Routine.h"
#include "platform/ui/Button.h"
#include "settings/SceneObjectEvent.h"
#include "shell/Panel.h"

namespace Nomvale::UI::AgeGate {

class AgeGateScreen : public Panel {
public:
    // The refusal of a wrong year, seconds of game time; the shake's reach, canvas pixels.
    static constexpr float kRefusalSeconds = 0.45f;
    static constexpr float kShakePixels = 16.0f;

    // The action run when a grown-up's birth year is entered; empty when none is set.
    using OnVerifiedAgeGate = std::function<void()>;
    static OnVerifiedAgeGate onVerifiedAgeGate;

    SceneObjectEvent res;
    // The local calendar (replaceable in tests).
    std::function<platform::LocalDateTime()> localNow = &platform::LocalDateTime::now;

    void visitFields(platform::FieldVisitor& v) override;

    void OnCreated() override;
    // Shows the gate with an empty entry, or closes it at once when no callback is set.
    void Show() override;
    using Panel::Show;
    void Hide() override;
    // Types digit i (0..9).
    void OnKeyPress(int i);

    // The digits typed so far and their value (for tests and the automation driver).
    const std::string& AgeText() const { return typed_; }
    int AgeInt() const { return ageInt; }
    // Whether a refused year is being shown (the gate closes when it ends).
    bool IsRefusing() const { return refusing_; }

private:
    void OnDeleteButton();
    void OnBackButton();
    bool Accepts(int year) const;
    platform::Routine Refuse();
    // The entry box that shakes (the parent of ageText, else ageText itself).
    platform::Transform* Shaken() const;
    // Puts the entry back at rest, in its own colour.
    void EndRefusal();

    std::vector<platform::Ref<platform::Button>> keyBoardButttons;
    platform::Ref<platform::Label> ageText;
    int ageInt = 0;
    platform::Ref<platform::Button> backButton;
    platform::Ref<platform::Button> backSpaceButton;
    // The entry, mirrored into ageText (kept here so the gate works without a label).
    std::string typed_;
    bool refusing_ = false;
    platform::RoutineId refusal_{};
    platform::Vec3 restPosition_;
    platform::Color textColour_;
};

}  // namespace Nomvale::UI::AgeGate
