#include "settings/AgeGateScreen.h"

#include <climits>
#include <string>

#include "audio/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "settings/GrownUpSettings.h"
#include "shell/PanelManager.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI::AgeGate {
namespace {

constexpr std::size_t kKeys = 10;

// The click sound of every keypad key.
void PlayButtonClick() {
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlaySfx(SoundType::ButtonClick);
}

// The number the digits make, held at INT_MAX once it would pass it.
int ValueOf(const std::string& digits) {
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') continue;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace

AgeGateScreen::OnVerifiedAgeGate AgeGateScreen::onVerifiedAgeGate;

void AgeGateScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("keyBoardButttons", keyBoardButttons);
    v("res", res);
    v("ageText", ageText);
    v("backButton", backButton);
    v("backSpaceButton", backSpaceButton);
}

void AgeGateScreen::OnCreated() {
    Panel::OnCreated();
    if (keyBoardButttons.size() != kKeys)
        platform::Log::Warning(toString() + " has " + std::to_string(keyBoardButttons.size()) +
                               " keypad buttons instead of 10; the missing digits cannot be typed");
    for (std::size_t j = 0; j < kKeys; ++j) {
        res.Invoke(&gameObject());
        const int digit = static_cast<int>(j);
        if (j < keyBoardButttons.size()) {
            if (platform::Button* key = keyBoardButttons[j].get()) {
                key->onClick().Add(this, [this, digit] { OnKeyPress(digit); });
                key->onClick().Add(&PlayButtonClick);
            }
        }
        platform::Log::Info("Key is Pressed on Keyboard : " + std::to_string(digit));
    }
    if (platform::Button* b = backButton.get()) b->onClick().Add(this, &AgeGateScreen::OnBackButton);
    if (platform::Button* b = backSpaceButton.get()) b->onClick().Add(this, &AgeGateScreen::OnDeleteButton);
}

void AgeGateScreen::Show() {
    Panel::Show();
    if (!onVerifiedAgeGate) {
        PanelManager::PrevPanel(false, false);
        return;
    }
    typed_.clear();
    if (platform::Label* label = ageText.get()) label->setText(typed_);
    ageInt = 0;
}

void AgeGateScreen::OnKeyPress(int i) {
    platform::Log::Info("Key is Pressed on Keyboard : " + std::to_string(i));
    if (i < 0 || i > 9) {
        platform::Log::Warning(toString() + ": " + std::to_string(i) + " is not a digit");
        return;
    }
    typed_.push_back(static_cast<char>('0' + i));
    if (platform::Label* label = ageText.get()) label->setText(typed_);
    ageInt = ValueOf(typed_);
    if (ageInt < 1000) return;
    if (Accepts(ageInt) && onVerifiedAgeGate) {
        // A copy: the callback clears onVerifiedAgeGate while it runs.
        const OnVerifiedAgeGate verified = onVerifiedAgeGate;
        verified();
        return;
    }
    OnBackButton();
}

void AgeGateScreen::OnDeleteButton() {
    if (typed_.empty()) return;
    typed_.pop_back();
    if (platform::Label* label = ageText.get()) label->setText(typed_);
}

void AgeGateScreen::OnBackButton() {
    onVerifiedAgeGate = nullptr;
    PanelManager::PrevPanel(false, false);
}

bool AgeGateScreen::Accepts(int year) const {
    return year > GrownUpSettings::EarliestBirthYear() && localNow().year - year > GrownUpSettings::AdultAge();
}

}  // namespace Nomvale::UI::AgeGate
