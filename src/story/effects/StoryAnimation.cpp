/*
 * Runs up to three independent endless routines, chosen in Start by which lists are filled. A
 * routine only sets the beat: it waits, picks an object and hands the motion to the tween manager.
 * The fade accessors and the completion callbacks run later, so they hold a Ref and test it before
 * use, in case the object is gone by then.
 */
#include "story/effects/StoryAnimation.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

namespace Nomvale::UI::Story {

namespace {
constexpr float kStarEverySeconds = 0.5f;
constexpr float kStarFadeSeconds = 1;
// Longer than the 8 s flight, so a shooting star is inactive again before the next one starts.
constexpr float kShootingStarEverySeconds = 16;
constexpr float kShootingStarFlightSeconds = 8;
constexpr platform::Vec3 kShootingStarTravel{10, -4, 0};
constexpr float kFlameRise = 0.05f;

// Sprite renderers and interface images alike: anything with a colour.
template <class Tinted>
void SetAlpha(Tinted& sr, float a) {
    platform::Color c = sr.color();
    c.a = a;
    sr.setColor(c);
}

template <class Tinted>
platform::Tween FadeTo(platform::TweenManager& tweens, Tinted& sr, float a, float seconds) {
    platform::Ref<Tinted> ref(&sr);
    return tweens.Float(
        sr, [ref] { return ref ? ref->color().a : 0.0f; },
        [ref](float v) {
            if (ref) SetAlpha(*ref, v);
        },
        a, seconds);
}

template <class Tinted>
void Twinkle(platform::TweenManager& tweens, Tinted* star) {
    if (!star) return;
    SetAlpha(*star, 1);
    FadeTo(tweens, *star, 0, kStarFadeSeconds);
}
}  // namespace

void StoryAnimation::visitFields(platform::FieldVisitor& v) {
    v("stars", stars);
    v("starImages", starImages);
    v("L", L);
    v("R", R);
    v("fallingStars", fallingStars);
    v("fireParts", fireParts);
    v("t", t);
    v("SmokeImage", SmokeImage);
    v("eyeAnimDatas", eyeAnimDatas);
    v("eyes", eyes);
}

void StoryAnimation::Start() {
    if (!stars.empty() || !starImages.empty()) StartRoutine(Stars());
    // t is both the gap between flames and the base of their tween times, so zero or less would
    // leave neither a gap nor a duration.
    if (!fireParts.empty() && t > 0)
        StartRoutine(Fire());
    else if (!fireParts.empty())
        platform::Log::Warning("StoryAnimation: the fire needs t > 0 on " + gameObject().path());
    if (fallingStars.size() >= 2 && L && R)
        StartRoutine(ShootingStars());
    else if (!fallingStars.empty())
        platform::Log::Warning("StoryAnimation: shooting stars need two fallingStars, L and R on " +
                               gameObject().path());
}

platform::Routine StoryAnimation::Stars() {
    platform::TweenManager& tweens = engine().tweens();
    for (;;) {
        co_await platform::WaitForSeconds(kStarEverySeconds);
        // One index covers both lists: with 3 stars and 2 starImages, pick runs from 0 to 4, and 4
        // means starImages[1]. Start runs this routine only when at least one list has an entry.
        const auto count = static_cast<int>(stars.size() + starImages.size());
        const auto pick = static_cast<std::size_t>(engine().effectsRandom().range(0, count));
        if (pick < stars.size())
            Twinkle(tweens, stars[pick].get());
        else
            Twinkle(tweens, starImages[pick - stars.size()].get());
    }
}

platform::Routine StoryAnimation::Fire() {
    platform::TweenManager& tweens = engine().tweens();
    for (;;) {
        for (const auto& part : fireParts) {
            if (platform::SpriteRenderer* sr = part.get()) {
                platform::Transform& tr = sr->transform();
                // The callbacks keep the t this flicker began with. With t = 1 the scale dips to
                // 0.85 in 0.5 s and takes 1.5 s back, the alpha climbs for 2 s and falls for 0.5
                // s, and the flame rises for 1 s and sinks for 1 s.
                const float base = t;
                platform::Ref<platform::SpriteRenderer> ref(sr);
                tweens.Scale(tr, 0.85f, 0.5f * base).OnComplete([ref, base, &tweens] {
                    if (ref) tweens.Scale(ref->transform(), platform::Vec3{1, 1, 0}, 1.5f * base);
                });
                SetAlpha(*sr, 0.1f);
                // The target lies above full opacity, so the linear climb from 0.1 passes 1 at
                // nine tenths of its time; the callback sets exactly 1 before the fade down.
                FadeTo(tweens, *sr, 1.1f, 2 * base).SetEase(platform::Ease::Linear).OnComplete([ref, base, &tweens] {
                    if (!ref) return;
                    SetAlpha(*ref, 1);
                    FadeTo(tweens, *ref, 0.1f, 0.5f * base).SetEase(platform::Ease::Linear);
                });
                const float y = tr.position().y;
                tweens.MoveY(tr, y + kFlameRise, base).OnComplete([ref, y, base, &tweens] {
                    if (ref) tweens.MoveY(ref->transform(), y, base);
                });
            }
            co_await platform::WaitForSeconds(t);
        }
    }
}

platform::Routine StoryAnimation::ShootingStars() {
    platform::TweenManager& tweens = engine().tweens();
    co_await platform::NextFrame();
    for (;;) {
        // Tested again each round, as the objects may go after Start has checked them. A round
        // without them is skipped but still waits its 16 s, so the loop cannot spin without a
        // pause.
        if (L && R) {
            const float x = engine().effectsRandom().range(L->transform().position().x, R->transform().position().x);
            const float y = L->transform().position().y;
            // Start asks for at least two fallingStars, so 0 and 1 are both valid indices.
            const auto d = static_cast<std::size_t>(engine().effectsRandom().range(0, 2));
            if (platform::GameObject* star = fallingStars[d].get()) {
                star->setActive(true);
                star->transform().setPosition({x, y, 0});
                platform::Ref<platform::GameObject> ref(star);
                tweens
                    .LocalMove(star->transform(), platform::Vec3{x, y, 0} + kShootingStarTravel,
                               kShootingStarFlightSeconds)
                    .SetEase(platform::Ease::Linear)
                    .OnComplete([ref] {
                        if (ref) ref->setActive(false);
                    });
            }
        }
        co_await platform::WaitForSeconds(kShootingStarEverySeconds);
    }
}

}  // namespace Nomvale::UI::Story
