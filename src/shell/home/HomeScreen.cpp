/*
 * Wires the home buttons to panel changes and starts the endless idle animations once, at
 * creation. The two grown-up actions take two steps: the press stores a callback in the age gate's
 * static slot and opens the gate, and the callback clears the slot, steps back from the gate and
 * carries on. Both actions share that slot, so a press replaces whatever callback an earlier press
 * left there.
 */
#include "shell/home/HomeScreen.h"

#include <string>

#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/PersistentCall.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "platform/web/Web.h"
#include "settings/AgeGateScreen.h"
#include "settings/GrownUpSettings.h"
#include "settings/SettingScreen.h"
#include "settings/WebViewController.h"
#include "shell/PanelManager.h"
#include "shell/Screens.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI::Home {

namespace {

using AgeGate::AgeGateScreen;

}  // namespace

void HomeScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("playButton", playButton);
    v("settingsButton", settingsButton);
    v("marbleInfoButton", marbleInfoButton);
    v("eyes", eyes);
    v("gearAsetting", gearAsetting);
    v("gearBsetting", gearBsetting);
    v("moreAppsImages", moreAppsImages);
    v("cntr", cntr);
}

void HomeScreen::RegisterCallableMethods() {
    platform::CallableMethods::add("HomeScreen.OnPrivacyPolicyButton", &HomeScreen::OnPrivacyPolicyButton);
    platform::CallableMethods::add("HomeScreen.OnMoreAppsButton", &HomeScreen::OnMoreAppsButton);
}

void HomeScreen::OnCreated() {
    Panel::OnCreated();
    // Each button reference may be unset in the scene; that button is then skipped and the others
    // still work.
    if (platform::Button* b = playButton.get()) b->onClick().Add(this, &HomeScreen::OnPlayButton);
    if (platform::Button* b = settingsButton.get()) b->onClick().Add(this, &HomeScreen::OnSettingsButton);
    if (platform::Button* b = marbleInfoButton.get()) b->onClick().Add(this, &HomeScreen::OnFoodInfoButton);
    AnimateEyes();
    TurnGears();
}

void HomeScreen::Show() {
    Panel::Show();
    ++cntr;
    // Wraps to the first index: with 3 images the values run 0, 1, 2, 0. With no images the limit
    // is 0, so cntr goes back to 0 on each call.
    if (cntr >= static_cast<std::int32_t>(moreAppsImages.size())) cntr = 0;
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlayBGSound(SoundType::BG);
}

void HomeScreen::OnPlayButton() {
    PanelManager::ShowPanel<StorySelectionScreen>(true);
    platform::Log::Info("Play");
}

void HomeScreen::OnSettingsButton() { PanelManager::ShowPanel<Settings::SettingScreen>(true); }

void HomeScreen::OnFoodInfoButton() { PanelManager::ShowPanel<FoodMarbleInfo::FoodMarbleTableScreen>(true); }

void HomeScreen::OnPrivacyPolicyButton() {
    // The callback holds a Ref instead of a bare pointer and looks the screen up when it runs; if
    // that gives null, nothing happens.
    AgeGateScreen::onVerifiedAgeGate = [self = platform::Ref<HomeScreen>(this)] {
        if (HomeScreen* home = self.get()) home->OnVerifiedAgePrivacyPolicy();
    };
    PanelManager::ShowPanel<AgeGateScreen>(true);
}

void HomeScreen::OnVerifiedAgePrivacyPolicy() {
    AgeGateScreen::onVerifiedAgeGate = nullptr;
    PanelManager::PrevPanel(false, false);
    platform::openURL(GrownUpSettings::PrivacyPolicyUrl());
}

void HomeScreen::OnMoreAppsButton() {
    // One handler for every opening, made on first use.
    static const AgeGateScreen::OnVerifiedAgeGate moreApps = [] {
        AgeGateScreen::onVerifiedAgeGate = nullptr;
        // Steps back from the gate first, so that the web view is opened after the gate has been
        // left.
        PanelManager::PrevPanel(false, false);
        PanelManager::ShowPanel<WebViewController>(true);
    };
    AgeGateScreen::onVerifiedAgeGate = moreApps;
    PanelManager::ShowPanel<AgeGateScreen>(true);
}

void HomeScreen::AnimateEyes() {
    platform::TweenManager& tweens = engine().tweens();
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        platform::Transform* eye = eyes[i].get();
        // An unset slot still uses up its index, so the grouping of the eyes after it does not
        // shift.
        if (!eye) continue;
        const std::size_t group = i / 4;  // the eyes dart in groups of four
        // Integer division makes the groups: indices 0 to 3 get no delay, 4 to 7 get 0.3 s, and
        // index 9 falls in group 2 with 0.6 s.
        const float delay = kEyeGroupDelaySeconds * static_cast<float>(group);
        platform::Sequence darting = tweens.NewSequence();
        darting.Append(tweens.LocalMove(*eye, platform::Vec3{0, 0, 0}, kEyeDartSeconds)
                           .SetDelay(delay)
                           .SetEase(platform::Ease::Linear));
        darting.SetLoops(-1, platform::LoopType::Yoyo);
        // The rest is put in front of the move inside the sequence, so it is repeated with the
        // loops instead of being waited for once.
        darting.PrependInterval(kEyeRestSeconds);
    }
}

void HomeScreen::TurnGears() {
    platform::TweenManager& tweens = engine().tweens();
    // The gears are checked separately, so one left unset does not keep the other from turning.
    for (const platform::Ref<platform::Transform>& gear : {gearAsetting, gearBsetting})
        if (platform::Transform* g = gear.get())
            tweens.Rotate(*g, kGearGoalDegrees, kGearTurnSeconds).SetLoops(-1, platform::LoopType::Restart);
}

}  // namespace Nomvale::UI::Home
