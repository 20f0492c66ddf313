/*
 * Drives WebView on a small scene through engine steps of fixed length. Each test instantiates the
 * same template under a half-scale holder and binds the copy to an area of the screen, then checks
 * the copy's frame, visibility, alpha and offset. Transitions advance only when frames() steps the
 * engine, so the expected values are tied to the frame length set in SetUp. The closing and button
 * tests follow control from the panel to the owner's handler and to UrlOpener.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Graphic.h"
#include "platform/render/Label.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/web/UrlOpener.h"
#include "platform/web/Web.h"
#include "platform/web/WebView.h"

namespace {
using namespace platform;

// Draws nothing; it is there for its colour, whose alpha shows how a fade reaches the panel's
// graphics.
class Swatch : public Graphic {
public:
    void draw(Painter&) const override {}
};

// Builds the world rectangle from two opposite corners, 0 and 2: corners (-600, -340) and (600,
// 340) give {-600, -340, 1200, 680}. This holds only for objects that are not rotated.
Rect box(const RectTransform& r) {
    Vec2 c[4];
    r.worldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// A 1280x720 screen with an area inset by 40x20 pixels on each side that the web view
// covers, and a web-view template whose panel holds a translucent swatch, an address
// label and two buttons. Frames last 1/8 s, so a 0.5 s transition is half done after
// two frames.
class WebViewTest : public nvtest::EngineTest {
protected:
    void SetUp() override {
        createEngine(testOptions(), 0.125f);
        installWeb(*engine, PlatformConfig{});
        ComponentRegistry::global().add<Swatch>();
        ComponentRegistry::global().add<Label>();
        ComponentRegistry::global().add<Button>();
        Scene& scene = engine->scene();

        screen = &scene.createObject("Screen", nullptr, true);
        screen->rectTransform()->setSizeDelta({1280, 720});
        area = &scene.createObject("Area", screen, true);
        area->rectTransform()->setAnchors({0, 0}, {1, 1});
        // With anchors stretched over the parent, sizeDelta is added to the parent's size: 1280 -
        // 80 = 1200 wide and 720 - 40 = 680 high.
        area->rectTransform()->setSizeDelta({-80, -40});
        holder = &scene.createObject("Holder", screen, true);
        // Copies are made under this half-scale parent, so a view matches the area's world
        // rectangle only if binding makes up for the scale.
        holder->transform().setLocalScale({0.5f, 0.5f, 1});

        GameObject& tmpl = scene.createObject("WebViewTemplate", &scene.templates(), true);
        GameObject& panel = scene.createObject("Panel", &tmpl, true);
        panel.addComponent<Swatch>().setColor({1, 1, 1, 0.8f});
        Label& address = scene.createObject("Address", &panel, true).addComponent<Label>();
        Button& open = scene.createObject("OpenInBrowser", &panel, true).addComponent<Button>();
        Button& close = scene.createObject("Close", &panel, true).addComponent<Button>();
        WebView& view = tmpl.addComponent<WebView>();
        // These references point at the template's own parts; in a copy they have to point at the
        // copy's parts instead, which the tests check for the panel and the label.
        view.setContent(&panel);
        view.setAddressLabel(&address);
        view.setOpenInBrowserButton(&open);
        view.setCloseButton(&close);
        scene.awaken();
        templ = &tmpl;
    }
    // A fresh copy of the template, bound to the area.
    WebView& makeView() {
        GameObject& copy = engine->scene().instantiate(*templ, holder);
        WebView& view = *copy.getComponent<WebView>();
        view.bindTo(*area->rectTransform());
        return view;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    static float swatchAlpha(const WebView& view) { return view.content()->getComponent<Swatch>()->color().a; }

    GameObject* screen = nullptr;
    GameObject* area = nullptr;
    GameObject* holder = nullptr;
    GameObject* templ = nullptr;
};

TEST_F(WebViewTest, CoversTheBoundRectangleAndRefitsWhenItChanges) {
    WebView& view = makeView();
    ASSERT_NE(view.content(), nullptr);
    EXPECT_NE(view.content(), templ->findChild("Panel"));  // the copy's own panel
    EXPECT_FALSE(view.content()->activeSelf());            // hidden until shown
    // The screen is centred on the origin, so the left edge is -640 + 40 = -600 and the bottom
    // edge is -360 + 20 = -340.
    const Rect inset{-600, -340, 1200, 680};
    EXPECT_EQ(view.frame(), inset);
    EXPECT_EQ(box(*view.gameObject().rectTransform()), inset);

    screen->rectTransform()->setSizeDelta({1920, 1080});  // the screen turns bigger
    // A changed area is not noticed until the next step or a call to updateFrame().
    EXPECT_EQ(view.frame(), inset);
    frames(1);
    const Rect bigger{-920, -520, 1840, 1040};
    EXPECT_EQ(view.frame(), bigger);
    EXPECT_EQ(box(*view.gameObject().rectTransform()), bigger);

    area->rectTransform()->setSizeDelta({0, 0});
    view.updateFrame();  // at once, without waiting for the frame
    EXPECT_EQ(view.frame(), (Rect{-960, -540, 1920, 1080}));
}

TEST_F(WebViewTest, ShowAndHideRunTheirTransitions) {
    struct Sample {
        bool visible;
        float alpha;
        Vec2 offset;
    };
    struct Case {
        const char* name;
        bool hiding;
        bool fade;
        WebViewEdge edge;
        // Sampled right after the call, after two frames and after four. A slide ends where the
        // view has just left the screen: its right edge at 600 must reach -640, which is 1240, and
        // its bottom edge at -340 must reach 360, which is 700.
        Sample start, half, end;
    };
    // Off-screen distances from the inset area: 1240 to the left, 700 to the top.
    const Case cases[] = {
        {"show fading", false, true, WebViewEdge::None, {true, 0, {}}, {true, 0.5f, {}}, {true, 1, {}}},
        {"show from the left",
         false,
         false,
         WebViewEdge::Left,
         {true, 1, {-1240, 0}},
         {true, 1, {-620, 0}},
         {true, 1, {}}},
        {"show at once", false, false, WebViewEdge::None, {true, 1, {}}, {true, 1, {}}, {true, 1, {}}},
        {"hide fading", true, true, WebViewEdge::None, {true, 1, {}}, {true, 0.5f, {}}, {false, 0, {}}},
        {"hide to the top", true, false, WebViewEdge::Top, {true, 1, {}}, {true, 1, {0, 350}}, {false, 1, {0, 700}}},
        {"hide at once", true, false, WebViewEdge::None, {false, 1, {}}, {false, 1, {}}, {false, 1, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebView& view = makeView();
        // A hide needs a visible view to start from; a duration of 0 shows it at once, without a
        // step.
        if (c.hiding) view.show(false, WebViewEdge::None, 0);
        int done = 0;
        auto check = [&](const Sample& s, int doneCalls) {
            EXPECT_EQ(view.isVisible(), s.visible);
            EXPECT_EQ(view.content()->activeSelf(), s.visible);
            EXPECT_FLOAT_EQ(view.alpha(), s.alpha);
            EXPECT_FLOAT_EQ(view.offset().x, s.offset.x);
            EXPECT_FLOAT_EQ(view.offset().y, s.offset.y);
            if (s.visible) {
                // The fade multiplies the swatch's own alpha instead of replacing it: halfway it
                // is 0.8 * 0.5 = 0.4.
                EXPECT_FLOAT_EQ(swatchAlpha(view), 0.8f * s.alpha);
                EXPECT_EQ(box(*view.gameObject().rectTransform()).x, view.frame().x + s.offset.x);
            }
            EXPECT_EQ(done, doneCalls);
        };
        // The "at once" cases also pass 0.5 s: the view changes immediately, yet the callback
        // still comes only when that time is over.
        if (c.hiding)
            view.hide(c.fade, c.edge, 0.5f, [&] { ++done; });
        else
            view.show(c.fade, c.edge, 0.5f, [&] { ++done; });
        check(c.start, 0);
        frames(2);
        check(c.half, 0);
        frames(1);
        // Three frames make 0.375 s, still short of 0.5 s; the fourth completes it.
        EXPECT_EQ(done, 0);
        frames(1);
        check(c.end, 1);
        EXPECT_FALSE(view.isTransitioning());
        // Steps well past the end to show that the callback is not raised again.
        frames(4);
        EXPECT_EQ(done, 1);
        engine->scene().destroy(view.gameObject());
        frames(1);
    }
}

TEST_F(WebViewTest, ATransitionStartedMidwayGoesOnFromThere) {
    WebView& view = makeView();
    bool showDone = false, hideDone = false;
    view.show(true, WebViewEdge::None, 0.5f, [&] { showDone = true; });
    frames(2);
    // The hide starts from the alpha reached so far and takes its full 0.5 s from there, so two
    // frames later it is at 0.5 * 0.5 = 0.25. The interrupted show never raises its callback.
    view.hide(true, WebViewEdge::None, 0.5f, [&] { hideDone = true; });
    EXPECT_FLOAT_EQ(view.alpha(), 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(view.alpha(), 0.25f);
    frames(2);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(showDone);
    EXPECT_TRUE(hideDone);
}

TEST_F(WebViewTest, ClosingFromInsideAsksTheOwner) {
    enum class Owner { None, Refuses, Agrees, DestroysTheCopy };
    struct Case {
        const char* name;
        Owner owner;
        bool closes;
    };
    const Case cases[] = {
        {"no owner handler", Owner::None, true},
        {"owner refuses", Owner::Refuses, false},
        {"owner agrees", Owner::Agrees, true},
        {"owner destroys the copy", Owner::DestroysTheCopy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebView& view = makeView();
        // Tells whether the copy still exists after its owner may have destroyed it; the plain
        // reference could not be asked then.
        const Ref<GameObject> copy(&view.gameObject());
        view.show(false, WebViewEdge::None, 0);
        WebView* asked = nullptr;
        if (c.owner != Owner::None)
            view.setShouldClose([&, owner = c.owner](WebView& v) {
                asked = &v;
                // Destroys the view while requestClose() is still running on it. The checks after
                // the call still read the view, so they rely on the object lasting until the next
                // step.
                if (owner == Owner::DestroysTheCopy) engine->scene().destroy(v.gameObject());
                return owner != Owner::Refuses;
            });
        EXPECT_EQ(view.requestClose(), c.closes);
        if (c.owner != Owner::None) {
            EXPECT_EQ(asked, &view);
        }
        EXPECT_EQ(view.isVisible(), !c.closes);
        EXPECT_EQ(view.content()->activeSelf(), !c.closes);
        frames(1);
        EXPECT_EQ(copy.alive(), c.owner != Owner::DestroysTheCopy);
        // Skips the copy that its owner has already destroyed.
        if (copy) engine->scene().destroy(*copy);
        frames(1);
    }
}

TEST_F(WebViewTest, ThePanelShowsTheAddressAndItsButtonsOpenAndClose) {
    WebView& view = makeView();
    EXPECT_FALSE(view.openInBrowser());  // nothing loaded yet
    EXPECT_TRUE(view.load("https://example.org/apps"));
    // A refused load returns false and keeps the earlier address. The mailto address is refused
    // here although openURL accepts that scheme.
    EXPECT_FALSE(view.load("javascript:alert(1)"));
    EXPECT_FALSE(view.load("mailto:hello@example.org"));
    EXPECT_EQ(view.url(), "https://example.org/apps");
    EXPECT_EQ(view.addressLabel()->text(), "https://example.org/apps");
    EXPECT_NE(view.addressLabel(), templ->find("Panel/Address")->getComponent<Label>());

    view.show(false, WebViewEdge::None, 0);
    bool asked = false;
    // The assignment is also the return value, so the handler records the call and agrees to close
    // in one expression.
    view.setShouldClose([&](WebView&) { return asked = true; });
    EXPECT_TRUE(view.openInBrowserButton()->click());
    const auto requests = UrlOpener::of(*engine).requests();
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.end()),
              std::vector<std::string>{"https://example.org/apps"});
    EXPECT_TRUE(view.closeButton()->click());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(view.isVisible());
}

}  // namespace
