/*
 * Runs 2D physics through the engine's own frames and checks what comes out: contact callbacks,
 * positions, velocities and point queries. Objects built by the fixture carry a probe that appends
 * to one shared journal; a test steps the engine, sorts the journal where callback order does not
 * matter, and compares it whole, so a repeated contact fails as surely as a lost one. Gravity is
 * zero after set-up, so a test that needs it sets it. Rounds that reuse the same scene destroy
 * their objects and run a frame before the next begins.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/EngineFixture.h"
#include "platform/PlatformConfig.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/SceneLoader.h"

namespace {
using namespace platform;
using Journal = std::vector<std::string>;

// Writes every contact its object receives as "self:kind:other".
class ContactProbe : public Behaviour {
public:
    // Not owned, and used without a check, so it must be set before the first contact; circle()
    // does that.
    Journal* journal = nullptr;
    // The latest collision only; trigger contacts leave it untouched because they carry no such
    // record.
    Collision2D last;
    // Runs after the journal entry is written, so a handler that destroys the object still leaves
    // its line behind.
    std::function<void()> onContact;

    void OnCollisionEnter(const Collision2D& c) override {
        last = c;
        note("collision", c.gameObject->name());
    }
    void OnTriggerEnter(Collider2D& other) override { note("trigger", other.gameObject().name()); }

private:
    void note(const char* kind, const std::string& other) {
        journal->push_back(gameObject().name() + ":" + kind + ":" + other);
        if (onContact) onContact();
    }
};

class PhysicsTest : public nvtest::EngineTest {
protected:
    // Physics has to be installed before it can be looked up. Zero gravity keeps bodies on
    // straight paths, so expected positions follow from velocity alone.
    void SetUp() override {
        EngineTest::SetUp();
        installPhysics(*engine, PlatformConfig{});
        physics = engine->system<Physics2D>();
        physics->setGravity({0, 0});
    }

    // A circle at `position`; with a body unless `type` is empty.
    GameObject& circle(const std::string& name, Vec2 position, float radius, bool trigger,
                       std::optional<BodyType2D> type = BodyType2D::Dynamic) {
        GameObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        if (type) {
            auto& rb = o.addComponent<Rigidbody2D>();
            rb.setBodyType(*type);
        }
        auto& c = o.addComponent<CircleCollider2D>();
        c.setRadius(radius);
        c.setTrigger(trigger);
        // The journal is attached before any frame runs, so no contact can reach a probe without
        // one.
        o.addComponent<ContactProbe>().journal = &journal;
        return o;
    }
    // Only for objects made with a body; one made with an empty type has none to dereference.
    static Rigidbody2D& body(GameObject& o) { return *o.getComponent<Rigidbody2D>(); }

    Physics2D* physics = nullptr;
};

TEST_F(PhysicsTest, FirstContactReachesBothObjectsOnceWithTheRightKind) {
    struct Case {
        bool triggerA, triggerB;
        const char* kind;
    };
    // Contact is a collision only when neither side is a trigger. One trigger on either side is
    // enough for both to hear a trigger instead.
    for (const Case& k : {Case{false, false, "collision"}, Case{true, false, "trigger"}, Case{false, true, "trigger"},
                          Case{true, true, "trigger"}}) {
        SCOPED_TRACE(k.kind + std::string(k.triggerA ? " A" : "") + (k.triggerB ? " B" : ""));
        journal.clear();
        GameObject& a = circle("a", {-2, 0}, 0.5f, k.triggerA);
        GameObject& b = circle("b", {2, 0}, 0.5f, k.triggerB);
        body(a).setVelocity({3, 0});
        body(b).setVelocity({-3, 0});
        // The gap is 4 - 0.5 - 0.5 = 3 units, closing at 6 per second. The remaining 1.5 s would
        // show any contact reported a second time.
        engine->runFor(2.0);  // they meet after about 0.5 s and stay together or pass through
        std::vector<std::string> sorted = journal;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (Journal{std::string("a:") + k.kind + ":b", std::string("b:") + k.kind + ":a"}));
        scene().destroy(a);
        scene().destroy(b);
        // Gives the engine a frame to let go of this pair before the next one, with the same
        // names, takes its place.
        frames(1);
    }
}

TEST_F(PhysicsTest, CollisionRecordDescribesTheOtherSide) {
    GameObject& a = circle("a", {-2, 0}, 0.5f, false);
    GameObject& wall = circle("wall", {1, 0}, 0.5f, false, std::nullopt);
    wall.setTag("Player");
    body(a).setVelocity({4, 0});
    // The ball's edge starts at -1.5 and the wall's is at 0.5, so at speed 4 they touch after 0.5
    // s.
    engine->runFor(1.0);
    const Collision2D& seen = a.getComponent<ContactProbe>()->last;
    ASSERT_NE(seen.gameObject, nullptr);
    EXPECT_TRUE(seen.gameObject->compareTag("Player"));
    EXPECT_EQ(seen.rigidbody, nullptr);  // a static collider
    EXPECT_EQ(seen.ownCollider, a.getComponent<Collider2D>());
    EXPECT_NEAR(seen.point.x, 0.5f, 0.1f);
    EXPECT_NEAR(seen.normal.x, -1.0f, 1e-3f);  // from the wall towards the ball
    // The other side's velocity minus the receiver's own: 0 - 4.
    EXPECT_NEAR(seen.relativeVelocity.x, -4.0f, 0.2f);
    // Resting contact puts the ball's centre at 1 - 0.5 - 0.5 = 0.
    EXPECT_LT(a.transform().position().x, 0.05f);  // it stopped at the wall; it did not pass
}

TEST_F(PhysicsTest, NothingMovesOrTouchesWhileTheTimeScaleIsZero) {
    engine->time().setTimeScale(0);
    GameObject& a = circle("a", {0, 0}, 0.5f, false);
    // The centres are 0.6 apart and the radii add up to 1, so the two overlap from the start and a
    // single physics step would be enough to report it.
    circle("b", {0.6f, 0}, 0.5f, true);
    body(a).setVelocity({1, 0});
    physics->setGravity({0, -9.81f});
    frames(60);
    EXPECT_TRUE(journal.empty());
    // Compared exactly: velocity and gravity are both set, so even one step would have changed the
    // position.
    EXPECT_EQ(a.transform().position(), Vec3(0, 0, 0));
    engine->time().setTimeScale(1);
    frames(2);
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Journal{"a:trigger:b", "b:trigger:a"}));
    EXPECT_LT(a.transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, BodySettingsDecideHowItMoves) {
    struct Case {
        const char* name;
        BodyType2D type;
        bool simulated;
        float gravityScale;
        Vec2 velocity;
        Vec2 expectedAfterOneSecond;
    };
    // With gravity 10, a fall from rest covers 10 / 2 = 5 units in one second; the tolerance below
    // leaves room for moving in discrete steps.
    physics->setGravity({0, -10});
    const Case cases[] = {
        {"falls", BodyType2D::Dynamic, true, 1, {0, 0}, {0, -5}},
        {"floats", BodyType2D::Dynamic, true, 0, {1, 0}, {1, 0}},
        {"kinematic ignores gravity", BodyType2D::Kinematic, true, 1, {0, 2}, {0, 2}},
        {"static stays", BodyType2D::Static, true, 1, {3, 3}, {0, 0}},
        {"not simulated stays", BodyType2D::Dynamic, false, 1, {3, 3}, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject& o = circle(k.name, {0, 0}, 0.1f, false, k.type);
        Rigidbody2D& rb = body(o);
        rb.setSimulated(k.simulated);
        rb.setGravityScale(k.gravityScale);
        rb.setVelocity(k.velocity);
        engine->runFor(1.0);
        EXPECT_NEAR(o.transform().position().x, k.expectedAfterOneSecond.x, 0.15f);
        EXPECT_NEAR(o.transform().position().y, k.expectedAfterOneSecond.y, 0.15f);
        // Every case starts at the origin, so the previous circle must be gone or the two would
        // collide.
        scene().destroy(o);
        frames(1);
    }
}

TEST_F(PhysicsTest, RelativeForceTurnsWithTheBodyAndDragSlowsIt) {
    GameObject& o = circle("o", {0, 0}, 0.1f, false);
    o.transform().setRotation(90);  // the body's x axis points up
    Rigidbody2D& rb = body(o);
    // Keeps the angle at exactly 90, so the force goes on pointing up.
    rb.setFreezeRotation(true);
    struct Push : Behaviour {
        // Applied once per fixed step, which adds up to a constant force over the run.
        void FixedUpdate() override { gameObject().getComponent<Rigidbody2D>()->AddRelativeForce({1, 0}); }
    };
    o.addComponent<Push>();
    engine->runFor(1.0);
    EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.05f);  // a = 1 for 1 s from rest
    EXPECT_NEAR(rb.velocity().y, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(o.transform().rotation(), 90);

    // With the push off and no gravity, drag alone acts: over 1 s a drag of 5 leaves roughly e^-5,
    // under 1%, of the speed.
    o.getComponent<Push>()->setEnabled(false);
    rb.setLinearDrag(5);
    engine->runFor(1.0);
    EXPECT_LT(rb.velocity().y, 0.05f);
}

TEST_F(PhysicsTest, BodiesFollowTransformsMovedByCodeAndTweens) {
    // A resting ball and a static trigger (no body) tweened onto it, like a hippo's mouth.
    GameObject& ball = circle("ball", {3, 0}, 0.2f, false);
    GameObject& mouth = circle("mouth", {0, 0}, 0.3f, true, std::nullopt);
    // Shows that nothing touches before the tween, so the contact recorded later comes from the
    // movement.
    engine->runFor(0.5);
    EXPECT_TRUE(journal.empty());
    // Ends 0.1 from the ball's centre, well within the radii's sum of 0.5, and takes 0.3 s of the
    // 0.5 s run.
    engine->tweens().Move(mouth.transform(), {3, 0.1f}, 0.3f);
    engine->runFor(0.5);
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Journal{"ball:trigger:mouth", "mouth:trigger:ball"}));

    // Moving a body's transform by code carries the body there.
    ball.transform().setPosition({-5, 2});
    // If the body kept its own position, the ball would be back at (3, 0) after these frames.
    frames(2);
    EXPECT_NEAR(ball.transform().position().x, -5, 1e-3f);
    EXPECT_NEAR(ball.transform().position().y, 2, 1e-3f);
}

TEST_F(PhysicsTest, ColliderFollowsItsObjectsScale) {
    // A marble popping in from scale 0 touches nothing until it has grown.
    GameObject& marble = circle("marble", {0, 0}, 1.0f, false);
    // At full scale the radius of 1 would reach the mouth, 0.5 away, at once.
    marble.transform().setLocalScale({0, 0, 0});
    circle("mouth", {0.5f, 0}, 0.2f, true, std::nullopt);
    engine->runFor(0.5);
    EXPECT_TRUE(journal.empty());
    // The radius becomes 1 * 0.5 = 0.5; with the mouth's 0.2 that exceeds the 0.5 between the
    // centres.
    marble.transform().setLocalScale({0.5f, 0.5f, 1});
    frames(2);
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Journal{"marble:trigger:mouth", "mouth:trigger:marble"}));
}

TEST_F(PhysicsTest, DestroyedOrSwitchedOffObjectsNeitherTouchNorHear) {
    // The first receiver destroys its own object: the other side hears nothing of it.
    GameObject& a = circle("a", {0, 0}, 0.5f, true);
    GameObject& b = circle("b", {0.6f, 0}, 0.5f, false);
    // References that test false once their object is destroyed, so the clean-up below can tell
    // which one survived.
    const Ref<GameObject> both[] = {&a, &b};
    // Both handlers destroy their own object, so the test holds whichever side is called first.
    a.getComponent<ContactProbe>()->onContact = [&] { scene().destroy(a); };
    b.getComponent<ContactProbe>()->onContact = [&] { scene().destroy(b); };
    frames(2);
    ASSERT_EQ(journal.size(), 1u);

    // Destroyed objects leave no body behind; a collider switched off neither.
    for (const Ref<GameObject>& o : both)
        if (o) scene().destroy(*o);
    frames(1);
    journal.clear();
    GameObject& off = circle("off", {5, 0}, 0.5f, false, std::nullopt);
    off.getComponent<CircleCollider2D>()->setEnabled(false);
    GameObject& runner = circle("runner", {-3, 0}, 0.2f, false);
    // Covers up to 12 units, from -3 to 9, crossing the origin where the destroyed pair stood and
    // then the switched-off collider at 5.
    body(runner).setVelocity({8, 0});
    engine->runFor(1.5);
    EXPECT_TRUE(journal.empty());
    // A solid collider at 5 would have stopped it at 5 - 0.5 - 0.2 = 4.3.
    EXPECT_GT(runner.transform().position().x, 6.0f);
}

TEST_F(PhysicsTest, OverlapPointFindsCollidersUnderAPointTopMostFirst) {
    GameObject& drawnOnTop = circle("drawnOnTop", {0, 0}, 1.0f, false, std::nullopt);
    // The sorting order comes from a sprite on a child; the object with the collider has no
    // renderer itself.
    scene().createObject("picture", &drawnOnTop).addComponent<SpriteRenderer>().setSortingOrder(3);
    GameObject& nearer = circle("nearer", {0.5f, 0}, 1.0f, true, std::nullopt);
    nearer.transform().setPosition({0.5f, 0, -1});  // closer to the viewer
    circle("first", {0, 0.5f}, 1.0f, false, std::nullopt);
    circle("second", {0.3f, 0.3f}, 1.0f, false, std::nullopt);  // same order and depth, enabled later
    circle("away", {5, 5}, 1.0f, false, std::nullopt);
    // Keeps the order of the result, unlike the sorted journals, because the order is what is
    // tested.
    auto names = [](Vec2 p) {
        std::vector<std::string> out;
        for (Collider2D* c : Physics2D::overlapPoint(p)) out.push_back(c->gameObject().name());
        return out;
    };
    // The point lies in all four circles. Sorting order 3 wins first, then depth -1, and of the
    // two equals the one enabled later comes first.
    EXPECT_EQ(names({0.2f, 0.2f}), (Journal{"drawnOnTop", "nearer", "second", "first"}));
    drawnOnTop.transform().setPosition({9, 9});  // moved this frame, before any step
    EXPECT_EQ(names({9, 9}), (Journal{"drawnOnTop"}));
    EXPECT_EQ(names({0.2f, 0.2f}), (Journal{"nearer", "second", "first"}));
    EXPECT_TRUE(names({-9, -9}).empty());
}

TEST_F(PhysicsTest, ScenesAndTemplateCopiesCarryTheBodyAndColliderFields) {
    SceneLoader loader(scene(), engine->assets(), ComponentRegistry::global());
    // Mass and the two drags get different numbers, so values landing in the wrong field would
    // show.
    ASSERT_TRUE(loader.loadDocument(nlohmann::json::parse(R"({"objects": [], "templates": [
        {"name": "marble", "components": [
          {"type": "Rigidbody2D", "bodyType": "Kinematic", "simulated": false, "mass": 2, "linearDrag": 1,
           "angularDrag": 3, "gravityScale": 0, "freezeRotation": true},
          {"type": "CircleCollider2D", "isTrigger": true, "offset": [1, 0], "radius": 0.25}]}]})"),
                                    "scenes/test.json"))
        << (loader.errors().empty() ? "" : loader.errors().front());
    GameObject& copy = scene().instantiate(*scene().findTemplate("marble"), nullptr, Vec3{2, 0, 0}, 0);
    const Rigidbody2D& rb = *copy.getComponent<Rigidbody2D>();
    EXPECT_EQ(rb.bodyType(), BodyType2D::Kinematic);
    EXPECT_FALSE(rb.simulated());
    EXPECT_FLOAT_EQ(rb.mass(), 2);
    EXPECT_FLOAT_EQ(rb.linearDrag(), 1);
    EXPECT_FLOAT_EQ(rb.angularDrag(), 3);
    EXPECT_FLOAT_EQ(rb.gravityScale(), 0);
    EXPECT_TRUE(rb.freezeRotation());
    const auto& c = *copy.getComponent<CircleCollider2D>();
    EXPECT_TRUE(c.isTrigger());
    // The copy's collider must link to the copy's own body, not to the template's.
    EXPECT_EQ(c.attachedRigidbody(), &rb);
    // The circle's centre is 2 + 1 = 3 and its radius 0.25, so it spans 2.75 to 3.25. The query
    // finds it although its body is not simulated.
    ASSERT_EQ(Physics2D::overlapPoint({3.2f, 0}).size(), 1u);  // offset and radius in place
    EXPECT_TRUE(Physics2D::overlapPoint({2.5f, 0}).empty());
}

}  // namespace
