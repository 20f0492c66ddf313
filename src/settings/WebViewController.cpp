/*
 * Builds a web view by copying a template object, keeps handles to the copy and its WebView
 * component, and destroys the copy when the view is closed or replaced. Showing the panel and the
 * authored call both go through ShowWebView, and both ways of closing end in Release. Between
 * those points Update watches the panel's size and re-fits the current view.
 */
#include "settings/WebViewController.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/serialize/FieldVisitor.h"
#include "settings/GrownUpSettings.h"
#include "shell/PanelManager.h"
#include "shell/Screens.h"

using Nomvale::UI::PanelManager;

void WebViewController::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("objWebView", objWebView);
    v("parentWebView", parentWebView);
    v("webViewRect", webViewRect);
    v("closeButton", closeButton);
}

void WebViewController::OnEnabled() {
    Panel::OnEnabled();
    if (platform::Button* b = closeButton.get()) b->onClick().Add(this, &WebViewController::HideWebView);
}

void WebViewController::OnDisabled() {
    Panel::OnDisabled();
    // Mirrors the addition in OnEnabled, so repeated activation does not pile up handlers and one
    // click closes once.
    if (platform::Button* b = closeButton.get()) b->onClick().Remove(this, &WebViewController::HideWebView);
}

void WebViewController::Show() {
    Panel::Show();
    ShowWebView();
}

void WebViewController::ShowWebView() {
    // Runs before the template check, so a call that then fails still leaves no earlier view
    // behind.
    Release();
    const platform::GameObject* original = objWebView.get();
    if (!original) {
        platform::Log::Error(toString() + " has no web view template");
        return;
    }
    // Without an assigned parent the copy goes under the panel's own object.
    platform::GameObject* parent = parentWebView ? &parentWebView->gameObject() : &gameObject();
    platform::GameObject& copy = engine().scene().instantiate(*original, parent);
    // Activated explicitly, so the template itself may be kept inactive in the scene.
    copy.setActive(true);
    // Stored before the WebView check, so that a copy lacking the component is still found and
    // destroyed by the next Release.
    obj = &copy;
    webView = copy.getComponent<platform::WebView>();
    platform::WebView* view = webView.get();
    if (!view) {
        platform::Log::Error(toString() + ": the web view template carries no WebView");
        return;
    }
    if (platform::RectTransform* rect = webViewRect.get()) view->bindTo(*rect);
    view->setAutomaticContentInset(false);
    view->load(Nomvale::GrownUpSettings::MoreAppsUrl());
    view->show(false, platform::WebViewEdge::None, kTransitionSeconds);
    // The handler holds a handle rather than a bare `this`; if the controller is gone, it answers
    // true and the view may close.
    view->setShouldClose([self = platform::Ref<WebViewController>(this)](platform::WebView& v) {
        WebViewController* controller = self.get();
        return controller ? controller->OnWebViewShouldClose(v) : true;
    });
}

void WebViewController::HideWebView() {
    PanelManager::ShowPanel<Nomvale::UI::Home::HomeScreen>(true);
    OnClose();
}

void WebViewController::OnClose() {
    // Must come before Release, which clears the handle needed to reach the view.
    if (platform::WebView* view = webView.get()) view->hide(false, platform::WebViewEdge::None, kTransitionSeconds);
    Release();
}

bool WebViewController::OnWebViewShouldClose(platform::WebView&) {
    Release();
    return true;
}

void WebViewController::Release() {
    // An empty handle is skipped and both handles are cleared afterwards, so calling this twice in
    // a row does no harm.
    if (platform::GameObject* copy = obj.get()) engine().scene().destroy(*copy);
    obj = nullptr;
    webView = nullptr;
}

void WebViewController::Update() {
    const platform::RectTransform* rect = gameObject().rectTransform();
    if (!rect) return;
    const platform::Vec2 size = rect->size();
    // Exact comparison is enough, as the aim is only to skip frames where the size was not
    // touched.
    if (size.x == lastSize_.x && size.y == lastSize_.y) return;
    lastSize_ = size;
    if (platform::WebView* view = webView.get()) view->updateFrame();
}
