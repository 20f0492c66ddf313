#pragma once
// An in-app web view: a component, usually on an object template that the owner copies,
// that shows a web page over an on-screen rectangle. The owner binds it to a
// RectTransform (the view then covers that rectangle and re-fits by itself whenever the
// rectangle's size or place changes; updateFrame() re-fits at once), loads an address,
// shows and hides it with a transition, and answers its close query: when the person
// closes the view from inside, the view asks the owner's handler and closes only if it
// answers true (no handler: it closes).
//
// Transitions run in real seconds (not frozen by the time scale), linearly. `fade` takes
// the alpha from 0 to 1 (show) or 1 to 0 (hide); `edge` slides the view in from, or out
// to, that edge of the screen (the topmost rectangle above the bound one). With neither,
// the change is immediate and the duration only delays the completion callback. A
// transition started while another runs continues from where the view is; the
// interrupted one's callback is dropped. The view is visible from the start of a show
// until the end of a hide.
//
// The drawing is the backend's (WebViewBackend.h); on desktop see DesktopWebView.h.
// Fields: automaticContentInset, and for the desktop panel: content (the object drawn
// while the view is visible), addressLabel, openInBrowserButton, closeButton.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {

class Button;
class Label;
class RectTransform;
class WebViewBackend;

enum class WebViewEdge { None, Top, Left, Bottom, Right };

class WebView : public Component {
public:
    WebView();
    ~WebView() override;

    void visitFields(FieldVisitor& v) override;

    // Binding to an on-screen rectangle.
    void bindTo(RectTransform& rect);
    void updateFrame();
    // The bound rectangle's area in canvas pixels (world space of the canvas, y up),
    // without the transition's displacement.
    Rect frame() const { return frame_; }

    void setAutomaticContentInset(bool on);
    bool automaticContentInset() const { return automaticContentInset_; }

    // Loads an http or https address; anything else is refused (false, an error line).
    bool load(std::string_view url);
    const std::string& url() const { return url_; }

    void show(bool fade, WebViewEdge edge, float seconds, std::function<void()> done = {});
    void hide(bool fade, WebViewEdge edge, float seconds, std::function<void()> done = {});
    bool isVisible() const { return visible_; }
    bool isTransitioning() const { return transition_.active; }
    float alpha() const { return alpha_; }
    // The transition's displacement from frame(), in canvas pixels.
    Vec2 offset() const { return offset_; }

    // The owner's answer to "may the view close?"; receives this view.
    void setShouldClose(std::function<bool(WebView&)> handler) { shouldClose_ = std::move(handler); }
    // The person closes the view from inside: asks the owner; on true the view is hidden
    // at once. Returns the answer.
    bool requestClose();
    // Opens the loaded address in the system browser (UrlOpener).
    bool openInBrowser();

    // The desktop panel's parts (any may be absent). Set them before the view is created.
    GameObject* content() const { return content_.get(); }
    void setContent(GameObject* content) { content_ = Ref<GameObject>(content); }
    Label* addressLabel() const { return addressLabel_.get(); }
    void setAddressLabel(Label* label);
    Button* openInBrowserButton() const { return openInBrowserButton_.get(); }
    void setOpenInBrowserButton(Button* button);
    Button* closeButton() const { return closeButton_.get(); }
    void setCloseButton(Button* button);

    void OnCreated() override;
    void Update() override;

private:
    WebViewBackend& backend();
    void present();
    Vec2 edgeOffset(WebViewEdge edge) const;
    void startTransition(bool hiding, float toAlpha, Vec2 toOffset, float seconds, std::function<void()> done);
    void finishTransition();

    Ref<GameObject> content_;
    Ref<Label> addressLabel_;
    Ref<Button> openInBrowserButton_;
    Ref<Button> closeButton_;
    bool automaticContentInset_ = true;

    std::unique_ptr<WebViewBackend> backend_;
    Ref<RectTransform> bound_;
    Rect frame_{};
    std::string url_;
    bool visible_ = false;
    float alpha_ = 1;
    Vec2 offset_{};
    struct Transition {
        bool active = false;
        bool hiding = false;
        float elapsed = 0, duration = 0;
        float fromAlpha = 1, toAlpha = 1;
        Vec2 fromOffset{}, toOffset{};
        std::function<void()> done;
    } transition_;
    std::function<bool(WebView&)> shouldClose_;
};

}  // namespace platform
