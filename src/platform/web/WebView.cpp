/*
 * Keeps a web page's place, opacity and visibility as plain state and pushes that state to a
 * device backend. Callers and Update() change frame_, offset_, alpha_ or visible_, and present()
 * then sends them together, so the backend gets a complete picture each time. show() and hide()
 * both fill the single transition_, which Update() advances and finishTransition() ends.
 */
#include "platform/web/WebView.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/web/UrlOpener.h"
#include "platform/web/WebViewBackend.h"

namespace platform {
namespace {

// The upright box around the four corners, so a rotated rectangle yields the box enclosing it.
// Opposite corners (10, 20) and (70, 50) of an upright one give {10, 20, 60, 30}.
Rect worldBox(const RectTransform& r) {
    Vec2 c[4];
    r.worldCorners(c);
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect shifted(Rect r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

}  // namespace

WebView::WebView() { setReceivesFrameCalls(true); }

// Defined here because the header only forward-declares WebViewBackend, and deleting it through
// the unique_ptr needs the full type.
WebView::~WebView() = default;

void WebView::visitFields(FieldVisitor& v) {
    v("automaticContentInset", automaticContentInset_);
    v("content", content_);
    v("addressLabel", addressLabel_);
    v("openInBrowserButton", openInBrowserButton_);
    v("closeButton", closeButton_);
}

void WebView::setAddressLabel(Label* label) { addressLabel_ = Ref<Label>(label); }
void WebView::setOpenInBrowserButton(Button* button) { openInBrowserButton_ = Ref<Button>(button); }
void WebView::setCloseButton(Button* button) { closeButton_ = Ref<Button>(button); }

WebViewBackend& WebView::backend() {
    if (!backend_) {
        backend_ = makeWebViewBackend(*this);
        // visitFields() sets this flag without telling a backend, so a new backend is given the
        // current value at once.
        backend_->setAutomaticContentInset(automaticContentInset_);
    }
    return *backend_;
}

void WebView::present() { backend().present(shifted(frame_, offset_), alpha_, visible_); }

void WebView::bindTo(RectTransform& rect) {
    bound_ = Ref<RectTransform>(&rect);
    updateFrame();
}

void WebView::updateFrame() {
    if (RectTransform* r = bound_.get()) frame_ = worldBox(*r);
    present();
}

void WebView::setAutomaticContentInset(bool on) {
    automaticContentInset_ = on;
    backend().setAutomaticContentInset(on);
}

bool WebView::load(std::string_view url) {
    // Checked before url_ is written: a refused address leaves the previous one in place for
    // openInBrowser().
    if (!UrlOpener::isWebPage(url)) {
        Log::Error("The web view refused \"" + std::string(url) + "\": only http and https pages are loaded");
        return false;
    }
    url_ = std::string(url);
    Log::Info("Web view loads " + url_);
    backend().load(url_);
    return true;
}

Vec2 WebView::edgeOffset(WebViewEdge edge) const {
    // The screen: the topmost rectangle above the bound one (or the view's frame).
    Rect screen = frame_;
    if (const RectTransform* r = bound_.get()) {
        const GameObject* top = &r->gameObject();
        for (const GameObject* o = top->parent(); o && o->rectTransform(); o = o->parent()) top = o;
        screen = worldBox(*top->rectTransform());
    }
    // The displacement that puts the frame just outside the chosen edge. With a 1000 by 600 screen
    // at the origin and a frame {200, 100, 400, 300}, Top gives +500 in y, Bottom -400, Left -600
    // in x and Right +800.
    switch (edge) {
        case WebViewEdge::None:
            return {};
        case WebViewEdge::Top:
            return {0, screen.max().y - frame_.y};
        case WebViewEdge::Bottom:
            return {0, screen.y - frame_.max().y};
        case WebViewEdge::Left:
            return {screen.x - frame_.max().x, 0};
        case WebViewEdge::Right:
            return {screen.max().x - frame_.x, 0};
    }
    return {};
}

void WebView::startTransition(bool hiding, float toAlpha, Vec2 toOffset, float seconds, std::function<void()> done) {
    // Starts from the current alpha_ and offset_, so an interrupted movement goes on without a
    // jump. Overwriting transition_ drops the earlier callback uncalled. With no duration the new
    // callback runs before this method returns.
    transition_ =
        Transition{true, hiding, 0, std::max(seconds, 0.0f), alpha_, toAlpha, offset_, toOffset, std::move(done)};
    if (transition_.duration <= 0) {
        finishTransition();
        return;
    }
    present();
}

void WebView::finishTransition() {
    alpha_ = transition_.toAlpha;
    offset_ = transition_.toOffset;
    if (transition_.hiding) visible_ = false;
    // The callback is moved out and transition_ cleared before it runs, so it may call show() or
    // hide() itself without its new transition being wiped.
    std::function<void()> done = std::move(transition_.done);
    transition_ = Transition{};
    present();
    if (done) done();
}

void WebView::show(bool fade, WebViewEdge edge, float seconds, std::function<void()> done) {
    const Vec2 away = edgeOffset(edge);
    // Only a hidden view jumps to the starting alpha and edge. One caught halfway through a hide,
    // say at alpha 0.4, fades back in from 0.4.
    if (!visible_) {
        alpha_ = fade ? 0.0f : 1.0f;
        offset_ = away;
    }
    if (!fade) alpha_ = 1;
    if (edge == WebViewEdge::None) offset_ = {};
    visible_ = true;
    startTransition(false, 1, {}, seconds, std::move(done));
}

void WebView::hide(bool fade, WebViewEdge edge, float seconds, std::function<void()> done) {
    // With nothing to animate the view disappears now, and the transition that still runs serves
    // only to delay the callback. It is then not marked as hiding, as visible_ is already false.
    const bool animated = visible_ && (fade || edge != WebViewEdge::None);
    if (!animated) visible_ = false;
    startTransition(animated, fade ? 0.0f : alpha_, edge != WebViewEdge::None ? edgeOffset(edge) : offset_, seconds,
                    std::move(done));
}

bool WebView::requestClose() {
    const std::function<bool(WebView&)> ask = shouldClose_;  // the handler may replace itself
    const bool allowed = ask ? ask(*this) : true;
    if (allowed) {
        // Clearing the transition also drops its callback, and stops Update() from moving a view
        // that has closed. alpha_ and offset_ may stay as they are, since show() resets them for a
        // hidden view.
        transition_ = Transition{};
        visible_ = false;
        present();
        Log::Info("Web view closed from inside");
    }
    return allowed;
}

bool WebView::openInBrowser() {
    if (url_.empty()) {
        Log::Warning("The web view has no address to open");
        return false;
    }
    UrlOpener* opener = engine().system<UrlOpener>();
    if (!opener) {
        Log::Error("Cannot open " + url_ + ": the web system is not installed");
        return false;
    }
    return opener->openURL(url_);
}

void WebView::OnCreated() { present(); }  // the panel stays hidden until shown

void WebView::Update() {
    bool changed = false;
    if (const RectTransform* r = bound_.get()) {
        const Rect now = worldBox(*r);
        if (!(now == frame_)) {
            frame_ = now;
            changed = true;
        }
    }
    if (transition_.active) {
        transition_.elapsed += engine().time().unscaledDeltaTime();
        if (transition_.elapsed >= transition_.duration) {
            finishTransition();
            return;
        }
        // The duration is above zero here, because startTransition() finishes shorter ones itself.
        // At 0.2 of 0.5 seconds t is 0.4, so a fade from 0 to 1 stands at 0.4.
        const float t = transition_.elapsed / transition_.duration;
        alpha_ = transition_.fromAlpha + (transition_.toAlpha - transition_.fromAlpha) * t;
        offset_ = Vec2::lerp(transition_.fromOffset, transition_.toOffset, t);
        changed = true;
    }
    if (changed) present();
}

}  // namespace platform
