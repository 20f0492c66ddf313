/*
 * Stands in for an embedded page with a panel of ordinary interface objects. The constructor wires
 * the panel's buttons to the view and the destructor unwires them. Each present call places the
 * view's object, switches the content and fades its graphics; load only changes the address text.
 */
#include "platform/web/DesktopWebView.h"

#include <algorithm>
#include <functional>

#include "platform/render/Graphic.h"
#include "platform/render/Label.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/web/WebView.h"

namespace platform {

std::unique_ptr<WebViewBackend> makeWebViewBackend(WebView& view) { return std::make_unique<DesktopWebView>(view); }

DesktopWebView::DesktopWebView(WebView& view)
    : view_(view), openButton_(view.openInBrowserButton()), closeButton_(view.closeButton()) {
    // Registered under this backend as the key, which is what the destructor uses to remove them.
    // The references are checked there again because a button may be gone by then.
    if (Button* b = openButton_.get()) b->onClick().Add(this, [&view] { view.openInBrowser(); });
    if (Button* b = closeButton_.get()) b->onClick().Add(this, [&view] { view.requestClose(); });
}

DesktopWebView::~DesktopWebView() {
    if (Button* b = openButton_.get()) b->onClick().Remove(this);
    if (Button* b = closeButton_.get()) b->onClick().Remove(this);
}

void DesktopWebView::load(const std::string& url) {
    if (Label* address = view_.addressLabel()) address->setText(url);
}

void DesktopWebView::present(const Rect& frame, float alpha, bool visible) {
    GameObject& self = view_.gameObject();
    // An empty frame leaves the last placement alone, but visibility and fading below still apply.
    if (frame.width > 0 && frame.height > 0) {
        if (RectTransform* r = self.rectTransform()) {
            // Centre anchors and pivot: the frame is then placed by size and position alone.
            const Transform* parent = r->parent();
            const Vec3 scale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
            r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            r->setPivot({0.5f, 0.5f});
            // With both anchors at one point the size delta is the whole size. It is in the
            // parent's units, so a 300 wide frame under a parent scaled by 2 needs 150. A zero
            // scale falls back to the undivided size.
            r->setSizeDelta({scale.x != 0 ? frame.width / scale.x : frame.width,
                             scale.y != 0 ? frame.height / scale.y : frame.height});
        }
        // Keeps the object's own z; the frame only decides x and y.
        self.transform().setPosition({frame.center().x, frame.center().y, self.transform().position().z});
    }
    GameObject* content = view_.content();
    if (!content) return;
    if (content->activeSelf() != visible) content->setActive(visible);
    if (visible) fade(*content, alpha);
}

void DesktopWebView::fade(GameObject& content, float alpha) {
    // Forgets destroyed graphics first, so their entries don't pile up over repeated calls.
    std::erase_if(faded_, [](const Faded& f) { return !f.graphic; });
    const std::function<void(GameObject&)> walk = [&](GameObject& o) {
        std::vector<Graphic*> graphics;
        o.getComponents(graphics);
        for (Graphic* g : graphics) {
            auto known = std::ranges::find_if(faded_, [&](const Faded& f) { return f.graphic.get() == g; });
            // The alpha is recorded once, before this code first changes it. Scaling the current
            // alpha instead would compound from call to call: a base of 0.8 at alpha 0.5 gives 0.4
            // however often it is presented.
            if (known == faded_.end()) {
                faded_.push_back({Ref<Graphic>(g), g->color().a});
                known = faded_.end() - 1;
            }
            Color c = g->color();
            c.a = known->baseAlpha * alpha;
            g->setColor(c);
        }
        for (const auto& child : o.children()) walk(*child);
    };
    walk(content);
}

}  // namespace platform
