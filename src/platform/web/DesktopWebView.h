#pragma once
// The desktop side of a WebView. SDL desktop has no embeddable browser, so this does the
// least the game needs of an in-app page: an interface panel authored in the view's
// template, drawn over the bound rectangle while the view is visible. The view's
// `content` object is the panel; its `addressLabel` shows the loaded address, its
// `openInBrowserButton` opens that address in the system browser and its `closeButton`
// closes the view from inside (asking the owner). The page itself is never fetched.
//
// It places the view's own object over the frame, switches `content` on and off, and
// fades by scaling the alpha of every Graphic under `content` from the alpha it had when
// first seen. The buttons are wired when the backend is made (when the view is created).
//
// Owned by its WebView and holds it by reference (it never outlives it).

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/web/WebViewBackend.h"

namespace platform {

class Button;
class GameObject;
class Graphic;

class DesktopWebView final : public WebViewBackend {
public:
    explicit DesktopWebView(WebView& view);
    ~DesktopWebView() override;
    DesktopWebView(const DesktopWebView&) = delete;
    DesktopWebView& operator=(const DesktopWebView&) = delete;

    void load(const std::string& url) override;
    void present(const Rect& frame, float alpha, bool visible) override;
    void setAutomaticContentInset(bool) override {}

private:
    void fade(GameObject& content, float alpha);

    WebView& view_;
    Ref<Button> openButton_;
    Ref<Button> closeButton_;
    struct Faded {
        Ref<Graphic> graphic;
        float baseAlpha;
    };
    std::vector<Faded> faded_;
};

}  // namespace platform
