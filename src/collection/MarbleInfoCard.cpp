/*
 * Fills one reusable card and animates its change from greyed out to checked. Both SetData
 * overloads set the name, picture and clip, hide the check mark and, for a checked marble,
 * schedule Animate after a delay. Animate starts Fill, which drains the grey overlay and then
 * fills the check mark. The two images' fill amounts are the animation's whole state, and
 * OnDisabled stops whatever is still scheduled or running.
 */
#include "collection/MarbleInfoCard.h"

#include <string>

#include "audio/SoundManager.h"
#include "collection/FoodMarbleInfoScreen.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "settings/localization/LocalizationService.h"

namespace Nomvale::UI::FoodMarbleInfo {
namespace {

// Fill amounts are stepped by 0.02 in floats; within this of 0 or 1 they are snapped there,
// so a full fill takes exactly 50 steps.
constexpr float kFillEpsilon = 1e-4f;

// A stepped fill amount, snapped to 0 or 1 when within the rounding of the steps.
float Stepped(float amount) {
    // Both tests also clamp: -0.01 and 0.00005 become 0, 0.99995 becomes 1, and 0.5 is returned
    // unchanged. Without the snap, a rounding remainder could cost one more frame.
    if (amount <= kFillEpsilon) return 0;
    if (amount >= 1 - kFillEpsilon) return 1;
    return amount;
}

}  // namespace

void MarbleInfoCard::visitFields(platform::FieldVisitor& v) {
    v("MarbleName", MarbleName);
    v("MarbleName1", MarbleName1);
    v("marbleImage", marbleImage);
    v("checkImage", checkImage);
    v("button", button);
    v("greyOverlap", greyOverlap);
}

// The handler is added once per card and not in SetData, since a refill would otherwise add it
// again and one tap would play the clip several times.
void MarbleInfoCard::OnCreated() {
    if (platform::Button* b = button.get()) b->onClick().Add(this, &MarbleInfoCard::PlaySound);
}

// The delayed call and the running fill are stopped separately, as Animate may still be waiting or
// may already have started Fill.
void MarbleInfoCard::OnDisabled() {
    CancelInvoke();
    StopAllRoutines();
    if (platform::Image* grey = greyOverlap.get()) grey->setFillAmount(1);
}

void MarbleInfoCard::SetName(std::string_view key) {
    const Localization::LocalizationService* service = Localization::LocalizationService::Get();
    // Without a localization service the key itself is shown.
    const std::string text = service ? service->GetLocalizedStringByKey(key) : std::string(key);
    if (platform::Label* label = MarbleName.get()) label->setText(text);
    if (platform::Label* label = MarbleName1.get()) label->setText(text);
}

void MarbleInfoCard::SetCheckShown(bool shown) {
    if (platform::Image* check = checkImage.get()) check->gameObject().setActive(shown);
}

void MarbleInfoCard::SetData(const MarbleAsset& ma, bool isChecked, float t) {
    SetName(ma.marbleInfo.name);
    if (platform::Image* image = marbleImage.get()) image->setSprite(ma.sprite);
    myClip = ma.clip;
    SetCheckShown(false);
    platform::Image* grey = greyOverlap.get();
    // A reused card may have had its overlay disabled by an earlier filling, so it is switched on
    // again before the mode is examined.
    if (grey) grey->setEnabled(true);
    if (FoodMarbleInfoScreen::isGobbleSession && isChecked) {
        if (grey) grey->setEnabled(false);
        if (platform::Image* check = checkImage.get()) check->setFillAmount(1);
        SetCheckShown(true);
    }
    if (grey) grey->setFillAmount(1);
    if (isChecked) Invoke(std::string(kAnimate), t, [this] { Animate(); });
}

void MarbleInfoCard::SetData(std::string_view name, const platform::Sprite* s, const platform::AudioClip* clip,
                             bool isChecked, float t) {
    SetName(name);
    if (platform::Image* image = marbleImage.get()) image->setSprite(s);
    myClip = clip;
    SetCheckShown(false);
    if (platform::Image* grey = greyOverlap.get()) {
        // Here the overlay depends on the mode alone; isChecked decides just whether the animation
        // is scheduled.
        grey->setEnabled(!FoodMarbleInfoScreen::isGobbleSession);
        grey->setFillAmount(1);
    }
    if (isChecked) Invoke(std::string(kAnimate), t, [this] { Animate(); });
}

// The clip is read at the moment of the tap, so a refilled card speaks its latest marble.
void MarbleInfoCard::PlaySound() {
    if (!FoodMarbleInfoScreen::SpeaksEnglish()) return;
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlayClip(myClip, 0);
}

void MarbleInfoCard::Animate() {
    // The card may have been hidden by the time the delay ends; then no fill is started.
    if (gameObject().activeInHierarchy()) StartRoutine(Fill());
}

// From a full overlay this takes 101 frames: one to begin, 50 steps from 1 down to 0, and 50 for
// the check mark from 0 up to 1. The second loop starts after the first has ended, so the two
// never overlap.
platform::Routine MarbleInfoCard::Fill() {
    co_await platform::NextFrame();
    if (platform::Image* check = checkImage.get()) {
        check->setFillAmount(0);
        SetCheckShown(true);
    }
    while (platform::Image* grey = greyOverlap.get()) {
        if (grey->fillAmount() <= 0) break;
        co_await platform::NextFrame();
        // The image is looked up again after the wait because it may have been destroyed during
        // that frame.
        if (platform::Image* still = greyOverlap.get()) still->setFillAmount(Stepped(still->fillAmount() - kFillStep));
    }
    while (platform::Image* check = checkImage.get()) {
        if (check->fillAmount() >= 1) break;
        co_await platform::NextFrame();
        if (platform::Image* still = checkImage.get()) still->setFillAmount(Stepped(still->fillAmount() + kFillStep));
    }
}

}  // namespace Nomvale::UI::FoodMarbleInfo
