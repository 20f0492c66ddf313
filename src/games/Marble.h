#pragma once
// One object spawned into the gobble session's pond: a food marble, or with isStar a
// celebration star.
//
// A food marble pops in (scale 0 → 0.05 → initialScale → 0.05, the picture spinning back
// and forth), then floats: its body is simulated and pulled towards the world origin with
// a force of `speed` every physics step. A contact with an object not tagged "Player" is
// reported to the session (GobbleSession::OnEatMarble), which decides whether a hippo
// eats it and destroys it then. marbleTimer seconds after SetData an uneaten marble
// leaves: a scale tween to finalScale, then it is destroyed and counted in the session's
// destroyCnt; the 16th marble gone ends the game (arrow, burst, stars, no voice-over).
// A star only pops in (0 → 1 → initialScale → 1) and stays until the session clears it.
//
// Object layout: the root carries this behaviour, a Rigidbody2D that starts with
// simulation off and a collider (food marbles); its first child a SpriteRenderer, the part
// that spins. All times are seconds of scaled game time: at time scale 0 nothing moves,
// expires or tweens.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Ease.h"
#include "story/content/MarbleAsset.h"

namespace platform {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace Nomvale::Games {

class Marble : public platform::Behaviour {
public:
    // Sorting order of the picture while it pops in, and once it floats.
    static constexpr int kPopSortingOrder = 4;
    static constexpr int kFloatSortingOrder = 2;
    static constexpr float kRestingScale = 0.05f;
    static constexpr const char* kIgnoredTag = "Player";

    platform::Ref<platform::Rigidbody2D> rigidbody1;
    float marbleTimer = 10;
    float speed = 2;
    float initialScale = 1;
    float initialSpawnTimer = 0.1f;
    MarbleAsset marbleAsset;
    platform::Ease ease = platform::Ease::OutBack;
    platform::Ref<platform::SpriteRenderer> marbleSprite;
    float animTimer = 1;
    float finalScale = 1;
    bool isStar = false;

    void visitFields(platform::FieldVisitor& v) override;
    void OnCreated() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision2D& collision) override;
    void OnTriggerEnter(platform::Collider2D& other) override;

    // Takes the food, shows its picture and schedules the marble's leaving.
    void SetData(const MarbleAsset& asset);
    // Starts the leaving sequence (run as the scheduled call of SetData).
    void DeactiveMarble();
    // One step of pull towards `target` (world units); nothing within distanceToStop.
    void FollowTargetWitouthRotation(platform::Vec3 target, float distanceToStop, float speed);

private:
    void PopInFood();
    void PopInStar();
    void OnContact(const platform::GameObject& other);
    void setSpriteMask(bool insideMask);
    platform::Transform* picture() const;
};

}  // namespace Nomvale::Games
