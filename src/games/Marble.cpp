/*
 * Runs one pond object from pop-in to removal. Start picks the food or the star sequence, each a
 * chain of scale tweens in which the end of one starts the next. For food, the chain also switches
 * the body on, after which FixedUpdate's pull takes effect and contacts are passed to the session.
 * SetData starts a separate countdown to DeactiveMarble, so being eaten and expiring compete. The
 * expiry path adds to the session's static destroyCnt and may end the game.
 */
#include "games/Marble.h"

#include <cmath>

#include "games/GobbleSession.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/EaseNames.h"
#include "platform/tween/TweenManager.h"

namespace Nomvale::Games {

namespace {
constexpr const char* kLeaveCall = "DeactiveMarble";
constexpr float kFirstPopSeconds = 0.25f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kSpinDegrees = 180;
constexpr float kSpinSeconds = 2;
constexpr float kZeroLength = 0.00001f;
}  // namespace

void Marble::visitFields(platform::FieldVisitor& v) {
    v("marbleTimer", marbleTimer);
    v("speed", speed);
    v("initialScale", initialScale);
    v("initialSpawnTimer", initialSpawnTimer);
    v("ease", ease);
    v("animTimer", animTimer);
    v("finalScale", finalScale);
    v("isStar", isStar);
}

platform::Transform* Marble::picture() const {
    return gameObject().childCount() > 0 ? &gameObject().child(0).transform() : nullptr;
}

void Marble::OnCreated() {
    Behaviour::OnCreated();
    if (platform::Transform* child = picture())
        marbleSprite = child->gameObject().getComponent<platform::SpriteRenderer>();
}

void Marble::Start() {
    if (isStar)
        PopInStar();
    else
        PopInFood();
}

void Marble::setSpriteMask(bool insideMask) {
    if (platform::SpriteRenderer* sprite = marbleSprite.get())
        sprite->setMaskInteraction(insideMask ? platform::MaskInteraction::VisibleInsideMask
                                              : platform::MaskInteraction::None);
}

void Marble::PopInFood() {
    platform::TweenManager& tweens = engine().tweens();
    platform::Transform& root = transform();
    root.setLocalScale({0, 0, 0});
    rigidbody1 = gameObject().getComponent<platform::Rigidbody2D>();
    if (platform::SpriteRenderer* sprite = marbleSprite.get()) sprite->setSortingOrder(kPopSortingOrder);
    setSpriteMask(false);

    // The callbacks hold a reference rather than a bare this and look the marble up again, because
    // it may be eaten or cleared while a tween is still running.
    const platform::Ref<Games::Marble> self(this);
    tweens.Scale(root, kRestingScale, kFirstPopSeconds).SetEase(ease).OnComplete([self] {
        Games::Marble* m = self.get();
        if (!m) return;
        m->setSpriteMask(true);
        m->engine()
            .tweens()
            .Scale(m->transform(), m->initialScale, m->initialSpawnTimer)
            .SetEase(platform::Ease::Linear)
            .OnComplete([self] {
                Games::Marble* m = self.get();
                if (!m) return;
                if (platform::Rigidbody2D* body = m->rigidbody1.get()) body->setSimulated(true);
                if (platform::SpriteRenderer* sprite = m->marbleSprite.get())
                    sprite->setSortingOrder(kFloatSortingOrder);
                m->engine()
                    .tweens()
                    .Scale(m->transform(), kRestingScale, kSettleSeconds)
                    .SetEase(platform::Ease::Linear);
            });
    });
    // The endless spin acts on the child, so it leaves the root, which carries the body and the
    // scale tweens, unturned. A marble without a child simply does not spin.
    if (platform::Transform* child = picture())
        tweens.LocalRotate(*child, kSpinDegrees, kSpinSeconds)
            .SetEase(platform::Ease::Linear)
            .SetLoops(-1, platform::LoopType::Yoyo);
}

void Marble::PopInStar() {
    platform::Transform& root = transform();
    root.setLocalScale({0, 0, 0});
    const platform::Ref<Games::Marble> self(this);
    engine().tweens().Scale(root, 1, kFirstPopSeconds).SetEase(ease).OnComplete([self] {
        Games::Marble* m = self.get();
        if (!m) return;
        m->setSpriteMask(true);
        m->engine()
            .tweens()
            .Scale(m->transform(), m->initialScale, m->initialSpawnTimer)
            .SetEase(platform::Ease::Linear)
            .OnComplete([self] {
                if (Games::Marble* m = self.get())
                    m->engine().tweens().Scale(m->transform(), 1, kSettleSeconds).SetEase(platform::Ease::Linear);
            });
    });
}

void Marble::FixedUpdate() {
    if (isStar) return;
    FollowTargetWitouthRotation({0, 0, 0}, 0, speed);
}

// The force has the length of pull at whatever distance. From (3, 4) towards the origin with pull
// 2, the distance is 5 and the scale 0.4, giving (-1.2, -1.6), again of length 2. Until PopInFood
// has fetched the body, the call has no effect.
void Marble::FollowTargetWitouthRotation(platform::Vec3 target, float distanceToStop, float pull) {
    const platform::Vec3 position = transform().position();
    const platform::Vec3 toTarget{target.x - position.x, target.y - position.y, target.z - position.z};
    const float distance = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
    if (distance <= distanceToStop) return;
    // Practically on the target there is no usable direction, so the force is zero instead of the
    // result of dividing by a tiny length.
    const float scale = distance > kZeroLength ? pull / distance : 0.0f;
    if (platform::Rigidbody2D* body = rigidbody1.get())
        body->AddRelativeForce({toTarget.x * scale, toTarget.y * scale});
}

void Marble::OnCollisionEnter(const platform::Collision2D& collision) {
    if (collision.gameObject) OnContact(*collision.gameObject);
}

void Marble::OnTriggerEnter(platform::Collider2D& other) { OnContact(other.gameObject()); }

// Collisions and triggers both end here, so a hippo may use either kind of collider. The other
// object's tag is what tells the session who touched the marble.
void Marble::OnContact(const platform::GameObject& other) {
    if (other.compareTag(kIgnoredTag) || isStar) return;
    if (GobbleSession* session = GobbleSession::inst.get())
        session->OnEatMarble(other.tag(), gameObject(), marbleAsset);
}

// The picture's renderer is looked up in OnCreated, so this must run after it for the sprite to
// show. The countdown starts with this call, not at the end of the pop-in, so the pop-in uses up
// part of marbleTimer.
void Marble::SetData(const MarbleAsset& asset) {
    marbleAsset = asset;
    if (platform::SpriteRenderer* sprite = marbleSprite.get()) sprite->setSprite(asset.sprite);
    Invoke(kLeaveCall, marbleTimer, [this] { DeactiveMarble(); });
}

void Marble::DeactiveMarble() {
    const platform::Ref<Games::Marble> self(this);
    engine().tweens().Scale(transform(), finalScale, animTimer).SetEase(ease).OnComplete([self] {
        Games::Marble* m = self.get();
        if (!m) return;
        m->engine().tweens().Kill(m->transform());
        // A marble already being destroyed, for instance one eaten during this tween, must not
        // also count as expired, or the total of eaten and expired marbles would run ahead.
        if (m->gameObject().isDestroying()) return;
        m->gameObject().scene().destroy(m->gameObject());
        ++GobbleSession::destroyCnt;
        // Tested after the increment so that this marble is part of the total.
        if (GobbleSession::eatenCnt + GobbleSession::destroyCnt > GobbleSession::kLastMarble)
            if (GobbleSession* session = GobbleSession::inst.get()) session->EndByExpiry();
    });
}

}  // namespace Nomvale::Games
