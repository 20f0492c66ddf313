// Which object the pointer reaches, and how press, drag, release and click travel from it.

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Mask.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFixture.h"

namespace {

using namespace platform;
using nvtest::collapsed;
using nvtest::PointerProbe;
using Journal = std::vector<std::string>;

// Probes on several objects write to one shared journal, so a test can compare the order in which
// hooks reach different objects and not just whether they arrive.
class PointerDispatchTest : public nvtest::UiTest {
protected:
    // Canvas point (canvas pixels from the screen centre) to screen pixels.
    static Vec2 at(Vec2 canvasPoint) { return canvasPoint + Screen::size() * 0.5f; }

    // The label is the part before the colon in a journal entry, as in "card:down".
    PointerProbe& probe(GameObject& o, const std::string& label) {
        auto& p = o.addComponent<PointerProbe>();
        p.journal = &journal;
        p.label = label;
        return p;
    }
};

// A scene of overlapping canvases and images; each case switches something and names the
// object a press at a canvas point reaches ("" for none).
TEST_F(PointerDispatchTest, TopMostDrawnElementIsHit) {
    struct Case {
        const char* what;
        Vec2 point;
        // Applied once the scene is built and before the frame that precedes the hit test; null
        // leaves the scene as built.
        std::function<void(Scene&)> change;
        const char* expected;
    };
    auto find = [](Scene& s, const char* path) { return s.find(path); };
    const std::vector<Case> cases = {
        {"later sibling is on top", {0, 0}, nullptr, "Front"},
        {"below the front image", {150, 150}, nullptr, "Back"},
        {"through an element that takes no rays", {150, -150}, nullptr, "Back"},
        {"higher canvas order wins over scene order", {100, 100}, nullptr, "Popup"},
        {"nested canvas with its own order", {-100, -100}, nullptr, "Badge"},
        {"inside a mask", {-500, 0}, nullptr, "Clipped"},
        {"outside the mask its element reaches into", {-400, 0}, nullptr, ""},
        {"nothing there", {600, 300}, nullptr, ""},
        {"canvas switched off takes no input",
         {100, 100},
         [&](Scene& s) { find(s, "High")->getComponent<Canvas>()->setDrawn(false); },
         "Front"},
        {"canvas component disabled",
         {100, 100},
         [&](Scene& s) { find(s, "High")->getComponent<Canvas>()->setEnabled(false); },
         "Front"},
        {"elements under a canvas that is off",
         {0, 0},
         [&](Scene& s) { find(s, "Low")->getComponent<Canvas>()->setDrawn(false); },
         ""},
        {"image disabled",
         {100, 100},
         [&](Scene& s) { find(s, "High/Popup")->getComponent<Image>()->setEnabled(false); },
         "Front"},
        {"object inactive", {100, 100}, [&](Scene& s) { find(s, "High/Popup")->setActive(false); }, "Front"},
        {"ray target switched off",
         {100, 100},
         [&](Scene& s) { find(s, "High/Popup")->getComponent<Image>()->setRaycastTarget(false); },
         "Front"},
        {"enabled blocker takes everything",
         {0, 0},
         [&](Scene& s) { find(s, "High/Blocker")->getComponent<Image>()->setEnabled(true); },
         "Blocker"},
        {"invisible blocker still blocks",
         {150, 150},
         [&](Scene& s) {
             Image* b = find(s, "High/Blocker")->getComponent<Image>();
             b->setEnabled(true);
             b->setColor(Color::clear());
         },
         "Blocker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // High is created before Low, so only its sorting order of 5 can put Popup above Front.
        // The point (100, 100) is also the very corner of Front, and the cases that take Popup
        // away expect Front there: an element's edge counts as inside.
        GameObject& high = canvas("High", 5);
        image("Popup", high, {100, 100}, {60, 60});
        // Covers the whole screen and comes after Popup, so it would win at every point; it starts
        // disabled and two cases switch it on.
        image("Blocker", high, {0, 0}, {1280, 720}).getComponent<Image>()->setEnabled(false);
        GameObject& low = canvas("Low", 0);
        image("Back", low, {0, 0}, {400, 400});
        image("Front", low, {0, 0}, {200, 200});
        image("Ghost", low, {150, -150}, {60, 60}).getComponent<Image>()->setRaycastTarget(false);
        // Sits inside Low but sorts by its own order of 10, which puts Badge above Front although
        // Low itself has order 0.
        GameObject& nested = rect("Nested", low, {0, 0}, {1280, 720});
        Canvas& nc = nested.addComponent<Canvas>();
        nc.setOverrideSorting(true);
        nc.setSortingOrder(10);
        image("Badge", nested, {-100, -100}, {40, 40});
        // The window spans x from -550 to -450, and Clipped reaches from -650 to -350. At -500
        // both agree; at -400 the point is inside Clipped but cut off by the mask, so nothing is
        // hit.
        GameObject& window = image("Window", low, {-500, 0}, {100, 100});
        window.addComponent<Mask>();
        image("Clipped", window, {0, 0}, {300, 100});
        if (c.change) c.change(scene());
        frames(1);

        GameObject* hit = Input::interfaceObjectAt(at(c.point));
        EXPECT_EQ(hit ? hit->name() : "", c.expected);

        // Low takes its nested canvas and the masked window with it, so the next case starts from
        // an empty scene with the same names free.
        scene().destroy(high);
        scene().destroy(low);
        frames(1);
    }
}

TEST_F(PointerDispatchTest, BlockerOverButtonStopsItsClicks) {
    GameObject& ui = canvas("Screen");
    GameObject& b = image("Play", ui, {0, 0}, {200, 100});
    int clicks = 0;
    b.addComponent<Button>().onClick().Add(&clicks, [&] { ++clicks; });
    // A later sibling of the button and therefore on top of it. It has no handler of its own, yet
    // the tap must end there and not fall through.
    Image& blocker = *image("Blocker", ui, {0, 0}, {1280, 720}).getComponent<Image>();

    tap(at({0, 0}));
    EXPECT_EQ(clicks, 0);
    blocker.setEnabled(false);
    tap(at({0, 0}));
    EXPECT_EQ(clicks, 1);
}

// Card (Button) with a face image, inside a ScrollRect's content: the press and click stop
// at the button, the drag goes on to the scroll view, which also hears the release.
TEST_F(PointerDispatchTest, EventsBubbleToTheControlThatTakesThem) {
    struct Case {
        const char* what;
        std::vector<Vec2> moves;  // canvas points after the press at (0, 0)
        bool clicked;
    };
    // The wobble strays at most 5 pixels from the press and still clicks. In the last case the
    // pointer returns to where it was pressed, but a drag that has once begun does not turn back
    // into a click.
    const std::vector<Case> cases = {
        {"tap", {}, true},
        {"wobble within the drag threshold", {{4, 3}, {0, 2}}, true},
        {"drag", {{-20, 0}, {-60, 0}, {-100, 0}}, false},
        {"drag away and back", {{-60, 0}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& ui = canvas("Screen");
        GameObject& list = image("List", ui, {0, 0}, {600, 300});
        ScrollRect& scroll = list.addComponent<ScrollRect>();
        scroll.setVertical(false);
        scroll.setInertia(false);
        probe(list, "list");
        // Wider than the 600 of the list, so there is something to scroll.
        GameObject& content = rect("Content", list, {0, 0}, {1200, 300});
        scroll.setContent(content.rectTransform());
        probe(content, "content");
        GameObject& card = rect("Card", content, {0, 0}, {200, 200});
        int clicks = 0;
        card.addComponent<Button>().onClick().Add(&clicks, [&] { ++clicks; });
        probe(card, "card");
        // The card has no image of its own, so the press lands on the face and has to climb to the
        // button.
        probe(image("Face", card, {0, 0}, {200, 200}), "face");
        // Objects are in place after this frame; the journal is emptied so that it holds the
        // gesture alone.
        frames(1);
        journal.clear();

        press(at({0, 0}));
        for (Vec2 m : c.moves) moveTo(at(m));
        release();

        // Down stops at the card because the button takes it, though the card's own probe still
        // hears it. Drag passes the button and climbs through the content to the list, for the
        // small wobble too. The list hears the release only if there was a move, and the content
        // never does, as it took nothing.
        Journal expected{"face:down", "card:down"};
        for (std::size_t i = 0; i < c.moves.size(); ++i)
            expected.insert(expected.end(), {"face:drag", "card:drag", "content:drag", "list:drag"});
        expected.insert(expected.end(), {"face:up", "card:up"});
        if (!c.moves.empty()) expected.push_back("list:up");
        if (c.clicked) expected.insert(expected.end(), {"face:click", "card:click"});
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        EXPECT_FALSE(scroll.dragging());
        scene().destroy(ui);
        frames(1);
    }
}

// A behaviour that says it takes drags keeps them from the scroll view above it.
TEST_F(PointerDispatchTest, BehaviourCanEndTheWalkLikeAControl) {
    // Takes the drag and nothing else, so press and release still climb past it to the scroll
    // view.
    struct Draggable : PointerProbe, PointerHandler {
        bool takesPointer(PointerHook hook) const override { return hook == PointerHook::Drag; }
    };
    GameObject& ui = canvas("Screen");
    GameObject& list = image("List", ui, {0, 0}, {600, 300});
    ScrollRect& scroll = list.addComponent<ScrollRect>();
    probe(list, "list");
    GameObject& content = rect("Content", list, {0, 0}, {1200, 300});
    scroll.setContent(content.rectTransform());
    GameObject& marble = image("Marble", content, {0, 0}, {100, 100});
    // Filled in by hand because the probe helper would add a plain PointerProbe.
    auto& d = marble.addComponent<Draggable>();
    d.journal = &journal;
    d.label = "marble";
    drag(at({0, 0}), at({-100, 0}), 2);
    // The two drag steps end at the marble, so the list hears none and the content stays where it
    // was, although the list did hear the press and the release.
    EXPECT_EQ(journal, (Journal{"marble:down", "list:down", "marble:drag", "marble:drag", "marble:up", "list:up"}));
    EXPECT_EQ(content.rectTransform()->anchoredPosition(), (Vec2{}));
}

TEST_F(PointerDispatchTest, ClickNeedsReleaseOverTheSameClickable) {
    GameObject& ui = canvas("Screen");
    int a = 0, b = 0;
    // A spans x from -150 to -50. B, added later and so on top, spans -146 to -46. The press at
    // -148 belongs to A and the release at -142 to B, so neither may count a click.
    image("A", ui, {-100, 0}, {100, 100}).addComponent<Button>().onClick().Add(&a, [&] { ++a; });
    image("B", ui, {-96, 0}, {100, 100}).addComponent<Button>().onClick().Add(&b, [&] { ++b; });
    // B covers A except a 4-pixel strip on A's left: press there, release on B.
    press(at({-148, 0}));
    moveTo(at({-142, 0}));
    release();
    EXPECT_EQ(a + b, 0);
}

// The plate game drags marbles by their world colliders and drops them on interface
// images: the whole gesture belongs to the marble, and the drop target is asked for.
TEST_F(PointerDispatchTest, DragFromColliderOntoInterfaceElement) {
    GameObject& cam = scene().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>().setOrthographicSize(5);
    GameObject& marble = scene().createObject("Marble");
    marble.transform().setPosition({-3, 0, 0});
    marble.addComponent<CircleCollider2D>().setRadius(0.5f);
    PointerProbe& marbleProbe = probe(marble, "marble");
    GameObject& ui = canvas("Game");
    const Vec2 plateScreen = cam.getComponent<Camera>()->worldToScreen({3, 0});
    // The camera answers in screen pixels from the corner, while the canvas counts from the
    // centre; taking off half the screen is the reverse of at().
    GameObject& plate = image("Plate", ui, plateScreen - Screen::size() * 0.5f, {120, 120});
    probe(plate, "plate");
    frames(1);

    // The release goes to the object that was pressed, not to the one under the pointer, so the
    // marble itself has to ask which interface element lies at the release point.
    struct DropProbe : Behaviour {
        void OnPointerUp(const PointerEvent& e) override {
            GameObject* o = Input::interfaceObjectAt(e.screenPosition);
            droppedOn = o ? o->name() : "";
        }
        std::string droppedOn;
    };
    DropProbe& drop = marble.addComponent<DropProbe>();

    drag(screenOf(marble), plateScreen);
    // Collapsed, the drag steps count as one entry, so the check does not depend on how many moves
    // the helper makes. The plate has a probe as well and must stay silent.
    EXPECT_EQ(collapsed(journal), (Journal{"marble:down", "marble:drag", "marble:up"}));
    EXPECT_EQ(drop.droppedOn, "Plate");
    // Marble events are in world units.
    const PointerEvent& last = marbleProbe.events.back();
    EXPECT_NEAR(last.position.x, 3, 1e-3);
    EXPECT_NEAR(last.pressPosition.x, -3, 1e-3);
    EXPECT_TRUE(last.dragging);
    EXPECT_EQ(last.pressed, &marble);

    // The other way round the gesture belongs to the image, and canvas pixels are used.
    journal.clear();
    // No behaviour here moves the marble, so it is still at -3 and the release falls on its
    // collider, which must hear nothing.
    drag(plateScreen, screenOf(marble));
    EXPECT_EQ(collapsed(journal), (Journal{"plate:down", "plate:drag", "plate:up"}));

    // An interface element over a collider takes the press.
    journal.clear();
    // Puts the plate right over the marble; the frame lets the new position take effect before the
    // tap.
    plate.rectTransform()->setAnchoredPosition(screenOf(marble) - Screen::size() * 0.5f);
    frames(1);
    tap(screenOf(marble));
    EXPECT_EQ(collapsed(journal), (Journal{"plate:down", "plate:up", "plate:click"}));
}

TEST_F(PointerDispatchTest, FailingHookIsLoggedAndOthersStillHear) {
    struct Failing : Behaviour {
        void OnPointerClick(const PointerEvent&) override { throw std::runtime_error("broken handler"); }
    };
    GameObject& ui = canvas("Screen");
    GameObject& img = image("Icon", ui, {0, 0}, {100, 100});
    img.addComponent<Failing>();
    // Added to the same object after the throwing behaviour, so "icon:click" shows that the
    // exception ends one hook and not the round through the object's behaviours.
    probe(img, "icon");
    tap(at({0, 0}));
    EXPECT_EQ(journal, (Journal{"icon:down", "icon:up", "icon:click"}));
    EXPECT_TRUE(Log::Contains("broken handler", LogLevel::Error));
}

}  // namespace
