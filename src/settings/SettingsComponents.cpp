/*
 * Fills two global registries: one with the component types that scenes can contain, the other
 * with the "Type.Method" names that authored event lists can call. Those names are matched as text
 * against scene data, so renaming one here means changing the scenes that use it.
 */
#include "settings/SettingsComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "settings/AgeGateScreen.h"
#include "settings/CreditsScreen.h"
#include "settings/FeedbackScreen.h"
#include "settings/ParentsPageScreen.h"
#include "settings/SettingScreen.h"
#include "settings/WebViewController.h"
#include "settings/localization/LocalizationService.h"
#include "settings/localization/LocalizedLabel.h"
#include "shell/PanelManager.h"

namespace Nomvale {

void RegisterSettingsComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::global();
    registry.add<Localization::LocalizationService>();
    registry.add<Localization::LocalizedLabel>();
    registry.add<UI::Settings::SettingScreen>();
    registry.add<UI::AgeGate::AgeGateScreen>();
    registry.add<UI::ParentsPage::ParentsPageScreen>();
    registry.add<UI::Credits::CreditsScreen>();
    registry.add<UI::Feedback::FeedbackScreen>();
    registry.add<WebViewController>();

    // A lambda is used because this method takes the event's scene object as an argument. The
    // static_cast makes no check of its own, so the event's target must be a ParentsPageScreen.
    platform::CallableMethods::add("ParentsPageScreen.GotSceneObject",
                                   [](platform::Component& c, platform::GameObject* game) {
                                       static_cast<UI::ParentsPage::ParentsPageScreen&>(c).GotSceneObject(game);
                                   });
    platform::CallableMethods::add<WebViewController>("WebViewController.ShowWebView", &WebViewController::ShowWebView);
    platform::CallableMethods::add<WebViewController>("WebViewController.HideWebView", &WebViewController::HideWebView);
    // Opens the settings screen from an authored control (pushes it on the stack).
    platform::CallableMethods::add("SettingScreen.ShowPanel", [](platform::Component&, platform::GameObject*) {
        // Neither lambda argument is used: the screen is selected by its type, not by the event's
        // target.
        UI::PanelManager::ShowPanel<UI::Settings::SettingScreen>(true);
    });
}

}  // namespace Nomvale
