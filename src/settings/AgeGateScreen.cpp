/*
 * Collects digits from a keypad, tests the year they make and either runs a stored callback or
 * plays a refusal and closes. OnKeyPress() does the deciding: it extends typed_, derives ageInt
 * from it and acts once the value reaches 1000. A refusal is a routine, with refusing_ blocking
 * input while it runs. EndRefusal() undoes its visual changes whether the shake ran out or the
 * screen was hidden first.
 */
#include "settings/AgeGateScreen.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <string>

#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "settings/GrownUpSettings.h"
#include "shell/PanelManager.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI::AgeGate {
namespace {

constexpr std::size_t kKeys = 10;
constexpr float kShakesPerSecond = 12;
constexpr platform::Color kRefusedColour{0.85f, 0.12f, 0.1f, 1};

// The click sound of every keypad key.
void PlayButtonClick() {
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlaySfx(SoundType::ButtonClick);
}

// The number the digits make, held at INT_MAX once it would pass it.
int ValueOf(const std::string& digits) {
    // The wider type leaves room for one more digit beyond INT_MAX, and the check after each digit
    // keeps it from growing further. "2147483648" therefore gives INT_MAX, and an empty entry
    // gives 0.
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
        // A short list or an empty slot skips only the click handlers; the loop still raises res
        // for all ten digits.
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
    // A key accepted during the shake could start a second refusal, which would save a displaced
    // position and the red colour as the ones to restore.
    if (refusing_) return;
    if (i < 0 || i > 9) {
        platform::Log::Warning(toString() + ": " + std::to_string(i) + " is not a digit");
        return;
    }
    typed_.push_back(static_cast<char>('0' + i));
    if (platform::Label* label = ageText.get()) label->setText(typed_);
    ageInt = ValueOf(typed_);
    // The value is tested, not the length: 1, 9, 8, 5 is decided at the fourth key, while 0, 1, 9,
    // 8, 5 passes through 198 and is decided at the fifth.
    if (ageInt < 1000) return;
    if (Accepts(ageInt) && onVerifiedAgeGate) {
        // A copy: the callback clears onVerifiedAgeGate while it runs.
        const OnVerifiedAgeGate verified = onVerifiedAgeGate;
        verified();
        return;
    }
    onVerifiedAgeGate = nullptr;
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlaySfx(SoundType::Refused);
    refusing_ = true;
    // Position and colour are saved before the routine starts, since EndRefusal() puts exactly
    // these back.
    if (platform::Transform* shaken = Shaken()) restPosition_ = shaken->localPosition();
    if (platform::Label* label = ageText.get()) {
        textColour_ = label->color();
        label->setColor(kRefusedColour);
    }
    refusal_ = StartRoutine(Refuse());
}

platform::Transform* AgeGateScreen::Shaken() const {
    platform::Label* label = ageText.get();
    if (!label) return nullptr;
    platform::GameObject* box = label->gameObject().parent();
    // The parent box is used only if it has a rectangle and is not the gate's own object;
    // otherwise the whole screen would shake instead of the entry.
    return box && box->rectTransform() && box != &gameObject() ? &box->transform() : &label->transform();
}

platform::Routine AgeGateScreen::Refuse() {
    // A side-to-side shake that dies away.
    for (float t = 0; t < kRefusalSeconds; t += engine().time().deltaTime()) {
        if (platform::Transform* shaken = Shaken()) {
            // The reach shrinks linearly, from 16 pixels at the start to 8 at 0.225 seconds. Each
            // position is computed from restPosition_, not from the last one, so the shake does
            // not drift.
            const float reach = kShakePixels * (1 - t / kRefusalSeconds);
            platform::Vec3 at = restPosition_;
            at.x += reach * std::sin(2 * std::numbers::pi_v<float> * kShakesPerSecond * t);
            shaken->setLocalPosition(at);
        }
        co_await platform::NextFrame();
    }
    // Forgotten first, so that EndRefusal() does not try to stop the very routine that is calling
    // it.
    refusal_ = {};
    EndRefusal();
    PanelManager::PrevPanel(false, false);
}

void AgeGateScreen::EndRefusal() {
    // Makes repeated calls harmless and keeps Hide() from restoring a position and colour that no
    // refusal has saved.
    if (!refusing_) return;
    refusing_ = false;
    if (refusal_) StopRoutine(refusal_);
    refusal_ = {};
    if (platform::Transform* shaken = Shaken()) shaken->setLocalPosition(restPosition_);
    if (platform::Label* label = ageText.get()) label->setColor(textColour_);
}

void AgeGateScreen::Hide() {
    EndRefusal();
    Panel::Hide();
}

void AgeGateScreen::OnDeleteButton() {
    // pop_back() on an empty string is undefined, and a refused year must stay on display until
    // the gate closes.
    if (typed_.empty() || refusing_) return;
    typed_.pop_back();
    if (platform::Label* label = ageText.get()) label->setText(typed_);
}

void AgeGateScreen::OnBackButton() {
    // The callback is static and would otherwise outlast this visit to the gate.
    onVerifiedAgeGate = nullptr;
    PanelManager::PrevPanel(false, false);
}

bool AgeGateScreen::Accepts(int year) const {
    // Both comparisons are strict. With limits of 1900 and 18, in 2024 the year 2005 passes (19),
    // while 2006 (18) and 1900 are refused. A future year gives a negative difference and fails
    // too.
    return year > GrownUpSettings::EarliestBirthYear() && localNow().year - year > GrownUpSettings::AdultAge();
}

}  // namespace Nomvale::UI::AgeGate
