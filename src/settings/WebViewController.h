#pragma once
// The in-app page of the maker's more apps, reached from the home screen behind the age
// gate. Every showing of the panel builds a new web view: a copy of "objWebView" (an
// object template carrying a platform::WebView) under "parentWebView", bound to cover
// "webViewRect", loading the more-apps address (GrownUpSettings::MoreAppsUrl) and shown
// with a 0.4 s transition. At most one copy exists: a new showing first releases the
// previous one.
//
// Closing: the panel's "closeButton" pushes the home screen above this panel and hides
// the web view, and releases its copy (so repeated opening leaks nothing). Closing from
// inside the web view destroys the copy and lets the view close; the panel stays up
// until its close button. A change of the panel's size re-fits the view to webViewRect.
//
// The close handler is added each time the panel becomes active and removed each time
// it becomes inactive. Editor fields: those of Panel, "objWebView", "parentWebView",
// "webViewRect", "closeButton". ShowWebView and HideWebView are callable from authored
// event lists ("WebViewController.ShowWebView", "WebViewController.HideWebView").

#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/web/WebView.h"
#include "shell/Panel.h"

class WebViewController : public Nomvale::UI::Panel {
public:
    static constexpr float kTransitionSeconds = 0.4f;

    void visitFields(platform::FieldVisitor& v) override;

    // Shows the panel and builds a new web view.
    void Show() override;
    using Panel::Show;
    void ShowWebView();
    // The close button: home above this panel, the web view hidden and released.
    void HideWebView();

    // The current web view and its object, or nullptr.
    platform::WebView* CurrentWebView() const { return webView.get(); }
    platform::GameObject* CurrentCopy() const { return obj.get(); }

    void OnEnabled() override;
    void OnDisabled() override;
    void Update() override;

private:
    void OnClose();
    bool OnWebViewShouldClose(platform::WebView& view);
    // Destroys the current copy, if any.
    void Release();

    platform::Ref<platform::GameObject> objWebView;
    platform::Ref<platform::Transform> parentWebView;
    platform::Ref<platform::RectTransform> webViewRect;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<platform::WebView> webView;
    platform::Ref<platform::GameObject> obj;

    platform::Vec2 lastSize_{};
};
