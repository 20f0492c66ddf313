/*
 * Connects four optional buttons to their actions when the panel is created: two open web
 * addresses, one shows the feedback screen and one goes back. The screen holds no state beyond the
 * button handles, and each handler does its work in a single call.
 */
#include "settings/ParentsPageScreen.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/web/Web.h"
#include "settings/FeedbackScreen.h"
#include "settings/GrownUpSettings.h"
#include "shell/PanelManager.h"

namespace Nomvale::UI::ParentsPage {

void ParentsPageScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("keepInTouchButton", keepInTouchButton);
    v("giveFeedbackButton", giveFeedbackButton);
    v("backButton", backButton);
    v("privacyButton", privacyButton);
}

void ParentsPageScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = privacyButton.get()) b->onClick().Add(this, &ParentsPageScreen::OnPrivacyPolicyButton);
    if (platform::Button* b = giveFeedbackButton.get()) b->onClick().Add(this, &ParentsPageScreen::OnFeedbackButton);
    if (platform::Button* b = keepInTouchButton.get()) b->onClick().Add(this, &ParentsPageScreen::OnKeepInTouchButton);
    if (platform::Button* b = backButton.get()) b->onClick().Add(this, &ParentsPageScreen::OnBackButton);
}

void ParentsPageScreen::GotSceneObject(platform::GameObject* game) {
    // The prefix is logged even for a null object, so the line still shows that the event fired.
    platform::Log::Info("GotSceneObject: " + (game ? game->name() : std::string()));
}

// The address is read at the click, so a changed setting applies without rebuilding the screen.
void ParentsPageScreen::OnPrivacyPolicyButton() { platform::openURL(GrownUpSettings::PrivacyPolicyUrl()); }

// FeedbackScreen's own back button calls PrevPanel, which undoes this step.
void ParentsPageScreen::OnFeedbackButton() { PanelManager::ShowPanel<Feedback::FeedbackScreen>(true); }

void ParentsPageScreen::OnKeepInTouchButton() { platform::openURL(GrownUpSettings::ContactUrl()); }

void ParentsPageScreen::OnBackButton() { PanelManager::PrevPanel(false, false); }

}  // namespace Nomvale::UI::ParentsPage
