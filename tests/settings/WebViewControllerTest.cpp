// The more-apps page: every showing builds a new web view from the template, at most one
// copy exists however often it is opened, and its close button lands on home and
// releases the copy.

#include <string>

#include "settings/GrownUpSettings.h"
#include "settings/SettingsFixture.h"
#include "settings/WebViewController.h"
#include "shell/home/HomeScreen.h"

namespace {

using Nomvale::UI::PanelManager;
using Nomvale::UI::Home::HomeScreen;

class WebViewControllerTest : public nvtest::SettingsTest {
protected:
    // The copies of the web view template in the scene (the template itself excluded).
    int Copies() {
        int n = 0;
        for (const auto& child : At("Canvas/WebViewController/parentWebView").children())
            if (!child->isDestroying() && child->getComponent<platform::WebView>()) ++n;
        return n;
    }
};

TEST_F(WebViewControllerTest, EachShowingBuildsOneNewViewAndTheCloseButtonReleasesIt) {
    PanelManager::ShowPanel<HomeScreen>(true);
    PanelManager::ShowPanel<WebViewController>(true);
    WebViewController& page = Screen<WebViewController>();
    platform::WebView* first = page.CurrentWebView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->url(), Nomvale::GrownUpSettings::MoreAppsUrl());
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->automaticContentInset());
    EXPECT_EQ(Copies(), 1);

    // Shown again: a new view replaces the first one.
    PanelManager::ShowPanel<WebViewController>(true);
    frames(1);
    EXPECT_NE(page.CurrentWebView(), nullptr);
    EXPECT_EQ(Copies(), 1);

    Click("Canvas/WebViewController/closeButton");
    frames(1);
    EXPECT_EQ(Stack(), "HomeScreen WebViewController HomeScreen");
    EXPECT_FALSE(page.IsShown());
    EXPECT_EQ(page.CurrentWebView(), nullptr);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(WebViewControllerTest, ClosingFromInsideTheViewDestroysTheCopyAndLetsItClose) {
    PanelManager::ShowPanel<WebViewController>(true);
    WebViewController& page = Screen<WebViewController>();
    ASSERT_NE(page.CurrentWebView(), nullptr);
    EXPECT_TRUE(page.CurrentWebView()->requestClose());
    frames(1);
    EXPECT_EQ(page.CurrentWebView(), nullptr);
    EXPECT_EQ(Copies(), 0);
    EXPECT_TRUE(page.IsShown());  // the panel stays until its close button
}

}  // namespace
