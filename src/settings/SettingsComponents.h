#pragma once
// Registers the component classes of the settings and grown-up area for scene files
// (LocalizationService, LocalizedLabel, SettingScreen, AgeGateScreen, ParentsPageScreen,
// WebViewController, CreditsScreen, FeedbackScreen) and their methods callable from
// authored event lists ("ParentsPageScreen.GotSceneObject", "WebViewController.ShowWebView",
// "WebViewController.HideWebView", "SettingScreen.ShowPanel"). Call once at start-up,
// before the scene is loaded.

namespace Nomvale {

void RegisterSettingsComponents();

}  // namespace Nomvale
