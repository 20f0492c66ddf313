/*
 * Simulates the registered bodies and colliders in a Box2D world and reports first contacts to
 * components. Each fixed step copies component and transform state into Box2D, steps it, writes
 * the motion back and then calls the contact hooks. Contacts are just recorded during the step,
 * because the Box2D world is locked then and hooks may destroy or disable objects. Records pair a
 * component with its Box2D object and keep the values last exchanged, so that later changes are
 * noticed. Point queries test the colliders' own geometry, not the Box2D shapes.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include <box2d/box2d.h>

#include "platform/Engine.h"
#include "platform/PlatformConfig.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/WorldRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Smallest radius given to Box2D. At density 1 such a circle has a mass of about 3e-8, still above
// the 1e-9 limit in applyMass().
constexpr float kMinRadius = 1e-4f;
constexpr float kEpsilon = 1e-6f;
// Shapes are rebuilt only for changes above rounding noise (world units).
constexpr float kShapeEpsilon = 1e-4f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType toB2(BodyType2D t) {
    switch (t) {
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
        case BodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

bool near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= kEpsilon && std::abs(a.y - b.y) <= kEpsilon; }
bool near(float a, float b) { return std::abs(a - b) <= kEpsilon; }
bool nearShape(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= kShapeEpsilon && std::abs(a.y - b.y) <= kShapeEpsilon; }

// True when the object or a parent is queued for destruction.
bool doomed(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->isDestroying()) return true;
    return false;
}

// The Ref is tested before it is dereferenced. A hook may have disabled or queued either object,
// so deliver() asks again before each side.
bool usable(const Ref<Collider2D>& c) { return c && c->isActiveAndEnabled() && !doomed(c->gameObject()); }

// Links a Rigidbody2D to its Box2D body, which the b2World owns. A transform that differs from the
// last position and angle was moved from outside the simulation.
struct BodyRecord {
    Rigidbody2D* component = nullptr;
    b2Body* body = nullptr;
    Vec2 lastPosition{};
    float lastAngle = 0;  // degrees
    bool massDirty = true;
};

// The fixture sits either on the body of `attached` or on ownBody, a static body made just for
// this collider. The centre, radius and sensor flag are the values last given to the fixture.
struct ColliderRecord {
    Collider2D* component = nullptr;
    std::uint64_t order = 0;
    Rigidbody2D* attached = nullptr;  // nullptr: on its own static body
    b2Body* ownBody = nullptr;
    b2Fixture* fixture = nullptr;
    Vec2 center{};  // body-local
    float radius = 0;
    bool sensor = false;
    Vec2 lastPosition{};
    float lastAngle = 0;
};

struct BeganContact {
    Ref<Collider2D> a, b;
    bool trigger = false;
    Vec2 point{}, normal{};  // normal from A towards B
    Vec2 velocityA{}, velocityB{};
};

// World centre of a fixture's circle (every shape of ours is one).
b2Vec2 centreOf(const b2Fixture& f) {
    const auto* circle = static_cast<const b2CircleShape*>(f.GetShape());
    return f.GetBody()->GetWorldPoint(circle->m_p);
}

// Sorting order of what draws an object: its renderer, else the first one below it.
int sortingOrderOf(const GameObject& o) {
    const auto* r = o.getComponentInChildren<WorldRenderer>();
    return r ? r->sortingOrder() : 0;
}

// Runs inside b2World::Step, where bodies and fixtures must not be created or destroyed, so it
// notes the contact and calls no component.
class ContactCollector final : public b2ContactListener {
public:
    std::vector<BeganContact> began;

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
        if (!a || !b) return;
        BeganContact c{Ref<Collider2D>(a), Ref<Collider2D>(b), fa->IsSensor() || fb->IsSensor()};
        if (!c.trigger) {
            const b2Vec2 ca = centreOf(*fa);
            const b2Vec2 cb = centreOf(*fb);
            // The midpoint and direction between the centres stand in when the manifold has no
            // points. Coincident centres give no direction, and the normal becomes zero.
            b2Vec2 p = 0.5f * (ca + cb);
            b2Vec2 n = cb - ca;
            if (n.Normalize() == 0) n.SetZero();
            if (const int count = contact->GetManifold()->pointCount; count > 0) {
                b2WorldManifold m;
                contact->GetWorldManifold(&m);
                p = count > 1 ? 0.5f * (m.points[0] + m.points[1]) : m.points[0];
                n = m.normal;
            }
            c.point = fromB2(p);
            c.normal = fromB2(n);
        }
        const b2Vec2 p = toB2(c.point);
        // Velocity at the contact point includes spin: a body turning at 2 rad/s around the origin
        // moves at (0, 2) at the point (1, 0). It is read now because solving the contact changes
        // it.
        c.velocityA = fromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
        c.velocityB = fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p));
        began.push_back(std::move(c));
    }
};

}  // namespace

// Holds the Box2D world and the records that point into it. `collector` is declared after `world`
// and so destroyed before it, which is why the destructor unhooks the listener first.
struct Physics2D::World {
    b2World world{b2Vec2(0.0f, -9.81f)};
    ContactCollector collector;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::uint64_t nextOrder = 1;

    World() {
        world.SetContactListener(&collector);
        // With sleeping off, no body has to be woken after a transform or shape change.
        world.SetAllowSleeping(false);
    }
    ~World() { world.SetContactListener(nullptr); }

    BodyRecord* find(const Rigidbody2D& rb) {
        for (auto& r : bodies)
            if (r->component == &rb) return r.get();
        return nullptr;
    }

    // The nearest registered body on the collider's object or a parent.
    BodyRecord* bodyFor(const Collider2D& c) {
        // Unlike attachedRigidbody(), this needs the body to have a record here; an active body
        // not yet added is passed over in favour of one further up.
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->isActiveAndEnabled())
                    if (BodyRecord* r = find(*rb)) return r;
        return nullptr;
    }

    void detach(ColliderRecord& c) {
        if (c.ownBody) {
            world.DestroyBody(c.ownBody);  // takes the fixture with it
        } else if (c.fixture && c.attached) {
            if (BodyRecord* r = find(*c.attached)) {
                r->body->DestroyFixture(c.fixture);
                // DestroyFixture recomputes the mass from the shapes that remain, so the
                // component's mass has to be set again.
                r->massDirty = true;
            }
        }
        c.ownBody = nullptr;
        c.fixture = nullptr;
        c.attached = nullptr;
    }

    // Gives the body the component's mass while keeping the distribution of its shapes. Box2D
    // states inertia about the body origin, so the centre's share is taken off, the rest scaled
    // and the share for the new mass added. A circle of radius 1 centred at (2, 0) has mass pi and
    // inertia 4.5 pi; for mass 2 the own part is 0.5 pi * 2 / pi = 1, and m.I = 1 + 2 * 4 = 9.
    static void applyMass(BodyRecord& r) {
        b2Body* b = r.body;
        if (b->GetType() != b2_dynamicBody) return;
        b->ResetMassData();
        b2MassData m;
        b->GetMassData(&m);
        const float mass = r.component->mass();
        const float centreTerm = b2Dot(m.center, m.center);
        const float own = m.mass > 1e-9f ? (m.I - m.mass * centreTerm) * (mass / m.mass) : 0.0f;
        m.I = own + mass * centreTerm;
        m.mass = mass;
        b->SetMassData(&m);
    }

    // Order matters: a type change clears forces and can zero the velocity, so settings come
    // first, and velocities are set before impulses, which add to them.
    void syncBody(BodyRecord& r) {
        Rigidbody2D& rb = *r.component;
        Rigidbody2D::Pending& p = rb.pending();
        b2Body* b = r.body;
        if (p.settingsChanged) {
            b->SetType(toB2(rb.bodyType()));
            b->SetLinearDamping(rb.linearDrag());
            b->SetAngularDamping(rb.angularDrag());
            b->SetGravityScale(rb.gravityScale());
            if (b->IsFixedRotation() != rb.freezeRotation()) b->SetFixedRotation(rb.freezeRotation());
            if (b->IsEnabled() != rb.simulated()) b->SetEnabled(rb.simulated());
            r.massDirty = true;
        }
        const Transform& t = rb.transform();
        const Vec2 position = t.position().xy();
        const float angle = t.rotation();
        // writeBack() stores what it wrote, so a difference here means a move made elsewhere, and
        // the body is placed there at once.
        if (!near(position, r.lastPosition) || !near(angle, r.lastAngle)) {
            b->SetTransform(toB2(position), angle * kDegToRad);
            r.lastPosition = position;
            r.lastAngle = angle;
        }
        if (p.velocitySet) b->SetLinearVelocity(toB2(rb.velocity()));
        if (p.angularVelocitySet) b->SetAngularVelocity(rb.angularVelocity() * kDegToRad);
        if (b->GetType() == b2_dynamicBody) {
            // Relative vectors turn with the body: at 90 degrees a relative force (1, 0) pushes
            // along (0, 1).
            const b2Vec2 force = toB2(p.force) + b->GetWorldVector(toB2(p.relativeForce));
            const b2Vec2 impulse = toB2(p.impulse) + b->GetWorldVector(toB2(p.relativeImpulse));
            if (force.LengthSquared() > 0) b->ApplyForceToCenter(force, true);
            if (impulse.LengthSquared() > 0) b->ApplyLinearImpulseToCenter(impulse, true);
            if (p.torque != 0) b->ApplyTorque(p.torque, true);
            if (p.angularImpulse != 0) b->ApplyAngularImpulse(p.angularImpulse, true);
        }
        // Requests count for one step; left in place, an impulse would be applied again in the
        // next.
        p = Rigidbody2D::Pending{};
        p.settingsChanged = false;
    }

    void syncCollider(ColliderRecord& c) {
        Collider2D& col = *c.component;
        BodyRecord* owner = bodyFor(col);
        Rigidbody2D* wanted = owner ? owner->component : nullptr;
        // A Box2D fixture cannot change bodies, so a new owner means dropping it and building
        // another below.
        if ((c.fixture || c.ownBody) && wanted != c.attached) detach(c);

        b2Body* body = nullptr;
        if (owner) {
            body = owner->body;
        } else {
            const Transform& t = col.transform();
            const Vec2 position = t.position().xy();
            const float angle = t.rotation();
            if (!c.ownBody) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position = toB2(position);
                def.angle = angle * kDegToRad;
                c.ownBody = world.CreateBody(&def);
            } else if (!near(position, c.lastPosition) || !near(angle, c.lastAngle)) {
                c.ownBody->SetTransform(toB2(position), angle * kDegToRad);
            }
            c.lastPosition = position;
            c.lastAngle = angle;
            body = c.ownBody;
        }
        c.attached = wanted;

        const auto* circle = dynamic_cast<const CircleCollider2D*>(&col);
        const float radius = std::max(circle ? circle->worldRadius() : 0.0f, kMinRadius);
        // Going through world space covers offset, scale and child objects at once. For a body at
        // (10, 0) turned 90 degrees, a collider centred at (10, 2) gets the local centre (2, 0).
        const Vec2 center = fromB2(body->GetLocalPoint(toB2(col.worldCenter())));
        const bool sensor = col.isTrigger();
        if (!c.fixture) {
            b2CircleShape shape;
            shape.m_p = toB2(center);
            shape.m_radius = radius;
            b2FixtureDef def;
            def.shape = &shape;
            // Equal density makes the shapes share the body's mass by area; applyMass() scales the
            // total afterwards.
            def.density = 1.0f;
            def.friction = 0.4f;
            def.isSensor = sensor;
            def.userData.pointer = reinterpret_cast<std::uintptr_t>(&col);
            // CreateFixture copies the shape, so the local one may go out of scope. It also
            // recomputes the mass, hence the flag below.
            c.fixture = body->CreateFixture(&def);
            if (owner) owner->massDirty = true;
        } else if (!nearShape(center, c.center) || std::abs(radius - c.radius) > kShapeEpsilon * 0.1f ||
                   sensor != c.sensor) {
            // Editing the shape in place keeps the fixture; a rebuilt one would begin its contacts
            // anew and repeat the enter hooks.
            auto* shape = static_cast<b2CircleShape*>(c.fixture->GetShape());
            shape->m_p = toB2(center);
            shape->m_radius = radius;
            c.fixture->SetSensor(sensor);
            // Refresh the broad-phase bounds for the new shape; contacts stay.
            body->SetTransform(body->GetPosition(), body->GetAngle());
            if (owner) owner->massDirty = true;
        }
        // Storing the applied values, not the wanted ones, lets slow drift add up: two shifts of
        // 0.00006 make 0.00012, which passes the 0.0001 limit.
        c.center = fromB2(static_cast<const b2CircleShape*>(c.fixture->GetShape())->m_p);
        c.radius = c.fixture->GetShape()->m_radius;
        c.sensor = sensor;
    }

    // Bodies go first because collider centres are computed in body space, and mass goes last
    // because adding or changing fixtures marks it dirty.
    void prepare() {
        for (auto& r : bodies) syncBody(*r);
        for (auto& c : colliders) syncCollider(*c);
        for (auto& r : bodies)
            if (r->massDirty) {
                applyMass(*r);
                r->massDirty = false;
            }
    }

    void writeBack() {
        for (auto& r : bodies) {
            b2Body* b = r->body;
            if (!b->IsEnabled()) continue;
            Rigidbody2D& rb = *r->component;
            rb.reportMotion(fromB2(b->GetLinearVelocity()), b->GetAngularVelocity() * kRadToDeg);
            if (b->GetType() == b2_staticBody) continue;
            Transform& t = rb.transform();
            const b2Vec2 p = b->GetPosition();
            t.setPosition({p.x, p.y, t.position().z});
            if (!b->IsFixedRotation()) t.setRotation(b->GetAngle() * kRadToDeg);
            // Read back from the transform, since syncBody() compares with what the transform
            // returns; rounding on the way could otherwise look like a move.
            r->lastPosition = t.position().xy();
            r->lastAngle = t.rotation();
        }
    }

    // Calls `hook` on every active and enabled component of the collider's object, and of
    // its body's object when that is another one.
    static void notify(Collider2D& self, const char* what, const std::function<void(Component&)>& hook) {
        GameObject* targets[2] = {&self.gameObject(), nullptr};
        if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
            targets[1] = &rb->gameObject();
        // Collected first, because a hook may add or remove components; each Ref is then checked
        // just before its call.
        std::vector<Ref<Component>> receivers;
        for (GameObject* o : targets) {
            if (!o) continue;
            for (const auto& c : o->components()) receivers.emplace_back(c.get());
        }
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c || !c->isActiveAndEnabled() || doomed(c->gameObject())) continue;
            // A hook that throws a std::exception is logged, and the remaining receivers are still
            // called.
            try {
                hook(*c);
            } catch (const std::exception& e) {
                Log::Error(std::string(what) + " of " + c->toString() + " failed: " + e.what());
            }
        }
    }

    // Calls the hooks for both sides of each contact, A first. B hears nothing if A's hook has
    // disabled or destroyed one of the two.
    static void deliver(std::vector<BeganContact>& began) {
        for (BeganContact& c : began) {
            for (int side = 0; side < 2; ++side) {
                if (!usable(c.a) || !usable(c.b)) break;
                Collider2D& self = side == 0 ? *c.a : *c.b;
                Collider2D& other = side == 0 ? *c.b : *c.a;
                if (c.trigger) {
                    notify(self, "OnTriggerEnter", [&](Component& comp) { comp.OnTriggerEnter(other); });
                    continue;
                }
                Collision2D record;
                record.collider = &other;
                record.gameObject = &other.gameObject();
                record.rigidbody = other.attachedRigidbody();
                record.ownCollider = &self;
                record.point = c.point;
                // The stored normal runs from A to B, and the receiver wants it pointing at
                // itself: with A at (0, 0) and B at (1, 0), A gets (-1, 0). Velocity is other
                // minus own, so with A moving at (3, 0) and B at (1, 0), A sees (-2, 0).
                record.normal = side == 0 ? -c.normal : c.normal;
                record.relativeVelocity = side == 0 ? c.velocityB - c.velocityA : c.velocityA - c.velocityB;
                notify(self, "OnCollisionEnter", [&](Component& comp) { comp.OnCollisionEnter(record); });
            }
        }
    }
};

Physics2D::Physics2D() : world_(std::make_unique<World>()) {}

Physics2D::~Physics2D() = default;

Physics2D* Physics2D::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<Physics2D>() : nullptr;
}

Vec2 Physics2D::gravity() const { return fromB2(world_->world.GetGravity()); }

void Physics2D::setGravity(Vec2 gravity) { world_->world.SetGravity(toB2(gravity)); }

void Physics2D::add(Rigidbody2D& body) {
    if (world_->find(body)) return;
    auto r = std::make_unique<BodyRecord>();
    r->component = &body;
    const Transform& t = body.transform();
    b2BodyDef def;
    def.type = toB2(body.bodyType());
    def.position = toB2(t.position().xy());
    def.angle = t.rotation() * kDegToRad;
    def.linearVelocity = toB2(body.velocity());
    def.angularVelocity = body.angularVelocity() * kDegToRad;
    def.enabled = body.simulated();
    r->body = world_->world.CreateBody(&def);
    r->lastPosition = t.position().xy();
    r->lastAngle = t.rotation();
    // The definition above leaves out drag, gravity scale and frozen rotation; this flag makes the
    // first syncBody() apply them.
    body.pending().settingsChanged = true;
    world_->bodies.push_back(std::move(r));
}

void Physics2D::remove(Rigidbody2D& body) {
    auto& list = world_->bodies;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->component == &body; });
    if (it == list.end()) return;
    // DestroyBody frees the fixtures too, so the pointers to them are cleared first. These
    // colliders find another body or get a static one at the next prepare().
    for (auto& c : world_->colliders)
        if (c->attached == &body) {
            c->fixture = nullptr;  // destroyed with the body
            c->attached = nullptr;
        }
    world_->world.DestroyBody((*it)->body);
    list.erase(it);
}

// Makes a record and no fixture; that follows in the next prepare(), so bodies and colliders may
// register in either order.
void Physics2D::add(Collider2D& collider) {
    for (auto& c : world_->colliders)
        if (c->component == &collider) return;
    auto r = std::make_unique<ColliderRecord>();
    r->component = &collider;
    r->order = world_->nextOrder++;
    world_->colliders.push_back(std::move(r));
}

void Physics2D::remove(Collider2D& collider) {
    auto& list = world_->colliders;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->component == &collider; });
    if (it == list.end()) return;
    world_->detach(**it);
    list.erase(it);
}

std::vector<Collider2D*> Physics2D::colliders() const {
    std::vector<Collider2D*> out;
    out.reserve(world_->colliders.size());
    for (const auto& c : world_->colliders) out.push_back(c->component);
    return out;
}

// Transforms are written back before the hooks run, so a hook sees the positions after the step.
void Physics2D::fixedStep(Engine& engine) {
    World& w = *world_;
    w.prepare();
    w.collector.began.clear();
    w.world.Step(engine.time().fixedDeltaTime(), kVelocityIterations, kPositionIterations);
    w.writeBack();
    std::vector<BeganContact> began;
    began.swap(w.collector.began);
    World::deliver(began);
}

void Physics2D::shutdown(Engine&) {
    // The scene is torn down next; its components unregister as they are disabled.
}

// Lists the usable colliders under a world point, topmost first. They are tested at their current
// transforms, so moves since the last step count. Without a physics system the scene is walked,
// and the walk position replaces the registration order.
std::vector<Collider2D*> Physics2D::overlapPoint(Vec2 world) {
    struct Hit {
        Collider2D* collider;
        int sortingOrder;
        float z;
        std::uint64_t order;
    };
    std::vector<Hit> hits;
    auto consider = [&](Collider2D* c, std::uint64_t order) {
        if (!c->isActiveAndEnabled() || doomed(c->gameObject()) || !c->OverlapPoint(world)) return;
        hits.push_back({c, sortingOrderOf(c->gameObject()), c->transform().position().z, order});
    };
    if (Physics2D* physics = current()) {
        for (const auto& c : physics->world_->colliders) consider(c->component, c->order);
    } else if (Engine* e = Engine::currentOrNull()) {
        std::uint64_t order = 0;
        e->scene().walk([&](GameObject& o) {
            for (const auto& comp : o.components())
                if (auto* c = dynamic_cast<Collider2D*>(comp.get())) consider(c, ++order);
        });
    }
    // Higher sorting order first, then smaller z, then the later registered. For hits with orders
    // 5, 2, 2 and z 0, 3, 1, the result is the first, the third, then the second.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.z != b.z) return a.z < b.z;
        return a.order > b.order;
    });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

void installPhysics(Engine& engine, const PlatformConfig&) {
    ComponentRegistry& registry = ComponentRegistry::global();
    registry.add<Rigidbody2D>();
    registry.add<CircleCollider2D>();
    // A second call keeps the running system and its world.
    if (!engine.system<Physics2D>()) engine.addSystem(std::make_unique<Physics2D>());
}

}  // namespace platform
