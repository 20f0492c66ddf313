#pragma once
// The device side of a WebView: a native browser view where the device has one, the
// in-app panel of DesktopWebView on desktop. Made by makeWebViewBackend() for the build's
// device when a WebView first needs it, owned by that WebView and called on the main
// thread only.

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform {

class WebView;

class WebViewBackend {
public:
    virtual ~WebViewBackend() = default;
    // Shows the page at an address the WebView has checked (http or https).
    virtual void load(const std::string& url) = 0;
    // Where and how the view is drawn now: `frame` in canvas pixels (world space of the
    // canvas, y up), alpha 0..1, and whether it is drawn at all.
    virtual void present(const Rect& frame, float alpha, bool visible) = 0;
    // Whether the page is inset automatically around system bars (no effect on desktop).
    virtual void setAutomaticContentInset(bool on) = 0;
};

// The backend of this build's device for `view`.
std::unique_ptr<WebViewBackend> makeWebViewBackend(WebView& view);

}  // namespace platform
