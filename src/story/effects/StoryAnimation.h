#pragma once
// The ambient life of a story scene, started once just before its first frame and run
// while the object is active: a random star of `stars` fades out every 0.5 s; the flames
// of `fireParts` flicker one after another, t seconds apart; every 16 s a shooting star
// (one of the first two `fallingStars`) crosses from a random point on the line L–R.
// Seconds of scaled game time, world units. A scene without stars, fire or shooting stars
// leaves that routine out; a fire with t <= 0, or shooting stars without two
// `fallingStars`, L and R, are left out with a warning.
// Story pages drawn in the interface twinkle `starImages` (interface images) the same
// way; the stars are then picked from both lists together.

#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "story/content/EyeAnimData.h"

namespace platform {
class Image;
class SpriteRenderer;
}  // namespace platform

namespace Nomvale::UI::Story {

class StoryAnimation : public platform::Behaviour {
public:
    void visitFields(platform::FieldVisitor& v) override;

    std::vector<platform::Ref<platform::SpriteRenderer>> stars;
    std::vector<platform::Ref<platform::Image>> starImages;
    platform::Ref<platform::GameObject> L;
    platform::Ref<platform::GameObject> R;
    std::vector<platform::Ref<platform::GameObject>> fallingStars;
    std::vector<platform::Ref<platform::SpriteRenderer>> fireParts;
    float t = 1;
    // Kept for the editor; not read.
    const platform::Sprite* SmokeImage = nullptr;
    std::vector<EyeAnimData> eyeAnimDatas;
    std::vector<platform::Ref<platform::GameObject>> eyes;

    void Start() override;

private:
    platform::Routine Stars();
    platform::Routine Fire();
    platform::Routine ShootingStars();
};

}  // namespace Nomvale::UI::Story
