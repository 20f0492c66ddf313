/*
 * Checks the life of scene objects from creation to destruction, together with placement, child
 * order and copying from templates. Recorder components write their hooks to a shared journal as
 * "name:event", and comparing the whole journal pins both which hooks ran and in what order.
 * Activation hooks run inside the call that activates an object, while start, update and the end
 * of a destroyed object need a frame, so tests step frames between checks. The placement tests
 * work their numbers out by hand and compare with a small tolerance.
 */
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"

namespace {
using namespace platform;
using nvtest::EngineTest;
using nvtest::Recorder;
using Journal = std::vector<std::string>;

// The journal is attached only once addComponent() has returned. Tests that compare "created" and
// "enabled" entries therefore add the recorder while activation is suspended or the object is
// inactive. The label is copied from the name at this moment.
Recorder& record(GameObject& o, Journal& j) {
    Recorder& r = o.addComponent<Recorder>();
    r.journal = &j;
    r.label = o.name();
    return r;
}

TEST_F(EngineTest, CreationComesBeforeEnableBeforeFirstFrame) {
    Journal& j = journal;
    // Holds the hooks back while the tree is built; they run in resumeActivation(), which is given
    // the root of the new tree.
    scene().suspendActivation();
    GameObject& parent = scene().createObject("parent");
    GameObject& child = scene().createObject("child", &parent);
    record(parent, j);
    record(child, j);
    scene().resumeActivation({&parent});
    // The whole tree is created before any part of it is enabled, so an enable hook can count on
    // its children having been created. Within each round the parent comes first.
    EXPECT_EQ(j, (Journal{"parent:created", "child:created", "parent:enabled", "child:enabled"}));
    frames(1);
    EXPECT_EQ(j, (Journal{"parent:created", "child:created", "parent:enabled", "child:enabled", "parent:start",
                          "child:start"}));
}

TEST_F(EngineTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    Journal& j = journal;
    GameObject& o = scene().createObject("panel");
    o.setActive(false);
    Recorder& r = record(o, j);
    frames(3);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(r.isCreated());
    o.setActive(true);
    // No frame is stepped between setActive() and this check, so both hooks must have run inside
    // the call.
    EXPECT_EQ(j, (Journal{"panel:created", "panel:enabled"}));
    // Switching off and on again adds only a disable and an enable; creation happens once in a
    // component's life.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(j, (Journal{"panel:created", "panel:enabled", "panel:disabled", "panel:enabled"}));
}

TEST_F(EngineTest, ActivatingAParentEnablesOnlyItsActiveChildren) {
    Journal& j = journal;
    GameObject& parent = scene().createObject("parent");
    parent.setActive(false);
    GameObject& on = scene().createObject("on", &parent);
    GameObject& off = scene().createObject("off", &parent);
    off.setActive(false);
    record(on, j);
    record(off, j);
    parent.setActive(true);
    EXPECT_TRUE(on.activeInHierarchy());
    EXPECT_FALSE(off.activeInHierarchy());
    // The child switched off itself leaves no entry at all, not even for creation, although its
    // parent is now active.
    EXPECT_EQ(j, (Journal{"on:created", "on:enabled"}));
    parent.setActive(false);
    EXPECT_EQ(j.back(), "on:disabled");
    // Hiding the parent does not touch the child's own flag, which is what lets the child return
    // when the parent is shown again.
    EXPECT_TRUE(on.activeSelf());
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoAbsent) {
    Journal& j = journal;
    scene().suspendActivation();
    GameObject& parent = scene().createObject("parent");
    GameObject& child = scene().createObject("child", &parent);
    Recorder& r = record(child, j);
    scene().resumeActivation({&parent});
    frames(1);
    Ref<GameObject> parentRef(&parent);
    Ref<Recorder> recRef(&r);
    // Only the parent is destroyed here. The journal below shows the child going with it, disabled
    // first and then destroyed, both by the end of the next frame.
    scene().destroy(parent);
    EXPECT_TRUE(parentRef.alive());  // still there until the frame ends
    frames(1);
    EXPECT_FALSE(parentRef.alive());
    EXPECT_FALSE(recRef);
    EXPECT_EQ(j, (Journal{"child:created", "child:enabled", "child:start", "child:disabled", "child:destroyed"}));
}

TEST_F(EngineTest, UpdatesRunOnlyWhileActiveAndEnabled) {
    Journal& j = journal;
    GameObject& o = scene().createObject("o");
    Recorder& r = record(o, j);
    frames(2);
    EXPECT_EQ(r.updates, 2);
    // Two ways of stopping updates are tried in turn, the component's own switch and then the
    // object's. The count stays at 2 through both, and frames missed meanwhile are not made up
    // later.
    r.setEnabled(false);
    frames(2);
    EXPECT_EQ(r.updates, 2);
    r.setEnabled(true);
    o.setActive(false);
    frames(2);
    EXPECT_EQ(r.updates, 2);
    o.setActive(true);
    frames(1);
    EXPECT_EQ(r.updates, 3);
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPlacement) {
    GameObject& a = scene().createObject("a");
    a.transform().setLocalPosition({10, 0});
    a.transform().setLocalRotation(90);
    a.transform().setLocalScale({2, 2, 1});
    GameObject& b = scene().createObject("b");
    b.transform().setPosition({3, 4});
    // The default keeps the world placement by working out new local values. The offset (-7, 4)
    // turned by -90 degrees is (4, 7), and halved for the parent's scale it is (2, 3.5).
    b.setParent(&a);
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 4, 1e-4);
    EXPECT_NEAR(b.transform().rotation(), 0, 1e-4);
    EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-4);
    const Vec2 local = b.transform().localPosition().xy();
    EXPECT_NEAR(local.x, 2, 1e-4);  // (3-10, 4) rotated by -90 and halved
    EXPECT_NEAR(local.y, 3.5f, 1e-4);
    // With false the local values are kept instead, so the local x of 2 becomes the world x and
    // the object moves.
    b.setParent(nullptr, false);
    EXPECT_NEAR(b.transform().position().x, 2, 1e-4);
}

TEST_F(EngineTest, SiblingIndexOrdersChildren) {
    GameObject& p = scene().createObject("p");
    GameObject& x = scene().createObject("x", &p);
    GameObject& y = scene().createObject("y", &p);
    GameObject& z = scene().createObject("z", &p);
    // The order becomes z, x, y, which pushes x to index 1. Moving x to the end then gives z, y,
    // x, so y takes index 1.
    z.setSiblingIndex(0);
    EXPECT_EQ(&p.child(0), &z);
    EXPECT_EQ(x.siblingIndex(), 1);
    x.setAsLastSibling();
    EXPECT_EQ(&p.child(2), &x);
    EXPECT_EQ(y.siblingIndex(), 1);
}

TEST_F(EngineTest, RectTransformPlacesByAnchorsAndPivot) {
    GameObject& canvas = scene().createObject("canvas", nullptr, true);
    canvas.rectTransform()->setSizeDelta({800, 600});
    GameObject& corner = scene().createObject("corner", &canvas, true);
    RectTransform& rt = *corner.rectTransform();
    rt.setAnchors({1, 1}, {1, 1});  // top right
    rt.setPivot({1, 1});
    rt.setSizeDelta({100, 50});
    rt.setAnchoredPosition({-10, -10});
    // The canvas is centred on the origin, so its top-right corner is (400, 300) and the offset of
    // -10 puts the pivot at (390, 290). With the pivot in its own top-right corner the rectangle
    // spans x 290 to 390 and y 240 to 290, so x 350 is inside and x 395 is not.
    EXPECT_NEAR(rt.localPosition().x, 390, 1e-4);
    EXPECT_NEAR(rt.localPosition().y, 290, 1e-4);
    EXPECT_TRUE(rt.containsWorldPoint({350, 260}));
    EXPECT_FALSE(rt.containsWorldPoint({395, 260}));
    GameObject& stretch = scene().createObject("stretch", &canvas, true);
    stretch.rectTransform()->setAnchors({0, 0}, {1, 1});
    stretch.rectTransform()->setSizeDelta({-40, -40});
    // With stretched anchors the size delta is added to the parent's size: 800 - 40 = 760 and 600
    // - 40 = 560.
    EXPECT_EQ(stretch.rectTransform()->size(), (Vec2{760, 560}));
}

class Holder : public Behaviour {
public:
    void visitFields(FieldVisitor& v) override {
        v("inner", inner);
        v("outer", outer);
        v("count", count);
    }
    // Both references have the same type, so a copy can tell them apart only by whether the target
    // lies inside the template.
    Ref<GameObject> inner;
    Ref<GameObject> outer;
    int count = 0;
};

TEST_F(EngineTest, InstantiatedTemplatesReferToTheirOwnParts) {
    ComponentRegistry::global().add<Holder>();
    GameObject& outside = scene().createObject("outside");
    GameObject& templ = scene().createObject("Card", &scene().templates());
    GameObject& part = scene().createObject("part", &templ);
    Holder& h = templ.addComponent<Holder>();
    h.inner = &part;
    h.outer = &outside;
    h.count = 3;
    // The template was not switched off itself; it is inactive because it hangs under the scene's
    // templates object. The copy gets another parent and is active at once.
    EXPECT_FALSE(templ.activeInHierarchy());

    GameObject& parent = scene().createObject("parent");
    GameObject& copy = scene().instantiate(templ, &parent, {5, 6}, 45);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_NEAR(copy.transform().position().x, 5, 1e-4);
    EXPECT_NEAR(copy.transform().rotation(), 45, 1e-4);
    Holder* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->count, 3);
    // The reference to a part must now lead to the copy's own part, as one still pointing into the
    // template would let copies change each other. The reference to an object outside stays as it
    // was.
    EXPECT_EQ(ch->inner.get(), copy.findChild("part"));
    EXPECT_EQ(ch->outer.get(), &outside);
}

TEST_F(EngineTest, AnExceptionEndsOnlyTheHookThatThrew) {
    // Throws in every frame. The other object must still get both its updates, and the message
    // must reach the log as an error and not be lost.
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("Priority already assigned"); }
    };
    scene().createObject("bad").addComponent<Thrower>();
    Journal& j = journal;
    Recorder& r = record(scene().createObject("good"), j);
    frames(2);
    EXPECT_EQ(r.updates, 2);
    EXPECT_TRUE(Log::Contains("Priority already assigned", LogLevel::Error));
}

TEST_F(EngineTest, FindFirstActiveSkipsInactiveComponents) {
    GameObject& a = scene().createObject("a");
    Recorder& ra = a.addComponent<Recorder>();
    GameObject& b = scene().createObject("b");
    Recorder& rb = b.addComponent<Recorder>();
    EXPECT_EQ(scene().findFirstActive<Recorder>(), &ra);
    // Hiding the first object moves the search on to the second, so an inactive match is passed
    // over and does not end the search with nothing.
    a.setActive(false);
    EXPECT_EQ(scene().findFirstActive<Recorder>(), &rb);
}

}  // namespace
