/*
 * Plays a page's closing celebration and undoes it again. Update polls the text and starts
 * Celebrate once per activation; Celebrate records each character's animation and each pulsing
 * object's scale before it changes them, then repeats Burst. OnDisabled puts the recorded values
 * back index by index. waiting_ holds until the text is done, and celebrating_ tells Replay and
 * OnDisabled that the celebration has really begun.
 */
#include "story/effects/StoryCelebration.h"

#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/skeletal/SkeletonGraphic.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "story/HighlightTextOnTime.h"
#include "story/effects/StoryEffectsContext.h"

namespace Nomvale::UI::Story {

namespace {
constexpr float kBannerPopSeconds = 0.6f;
constexpr float kStarGrowSeconds = 0.3f;
constexpr float kStarFlySeconds = 2.0f;
}  // namespace

void StoryCelebration::visitFields(platform::FieldVisitor& v) {
    v("textSyncer", textSyncer);
    v("cheeringHippos", cheeringHippos);
    v("cheerAnimation", cheerAnimation);
    v("delay", delay);
    v("banner", banner);
    v("stars", stars);
    v("starDistance", starDistance);
    v("burstSeconds", burstSeconds);
    v("replayButton", replayButton);
    v("pulsing", pulsing);
    v("pulseScale", pulseScale);
    v("pulseSeconds", pulseSeconds);
    v("sound", sound);
}

void StoryCelebration::Start() {
    if (platform::Button* b = replayButton.get()) {
        b->onClick().Add(this, [this] { Replay(); });
        b->onClick().Add(&replayButton, [] { StoryEffectsContext::playSfx(SoundType::ButtonClick); });
    }
}

void StoryCelebration::OnEnabled() {
    celebrating_ = false;
    waiting_ = true;
    Hide();
}

void StoryCelebration::Update() {
    const HighlightTextOnTime* text = textSyncer.get();
    if (!waiting_ || !text || !text->textFinished() || !text->charactersStill()) return;
    // Cleared before the routine starts, so the next Update cannot start a second celebration.
    waiting_ = false;
    StartRoutine(Celebrate());
}

platform::Routine StoryCelebration::Celebrate() {
    co_await platform::WaitForSeconds(delay);
    celebrating_ = true;
    held_.clear();
    for (const auto& ref : cheeringHippos) {
        platform::SkeletonGraphic* hippo = ref.get();
        if (!hippo) {
            // The empty entry keeps held_ in step with cheeringHippos, since OnDisabled pairs the
            // two by index and skips entries without an animation name.
            held_.push_back({});
            continue;
        }
        // Must be read before SetAnimation replaces what track 0 plays; the name is copied into a
        // string of its own.
        held_.push_back({std::string(hippo->animationName(0)), hippo->loop(0), hippo->timeScale()});
        hippo->SetAnimation(0, cheerAnimation, true);
        hippo->setTimeScale(1);
    }
    StoryEffectsContext::playSfx(sound);

    platform::TweenManager& tweens = engine().tweens();
    if (platform::GameObject* b = banner.get()) {
        b->setActive(true);
        b->transform().setLocalScale({0, 0, 1});
        tweens.Scale(b->transform(), platform::Vec3{1, 1, 1}, kBannerPopSeconds).SetEase(platform::Ease::OutBack);
    }
    if (platform::Button* replay = replayButton.get()) replay->gameObject().setActive(true);
    pulseScales_.clear();
    for (const auto& ref : pulsing) {
        platform::GameObject* o = ref.get();
        // Taken before the pulse tween starts to change the scale. A missing object still gets an
        // entry, so that the indices match those of pulsing.
        pulseScales_.push_back(o ? o->transform().localScale() : platform::Vec3{1, 1, 1});
        if (!o) continue;
        const platform::Vec3 rest = o->transform().localScale();
        // With the default values a scale of 1 grows to 1.15 in 0.5 s and shrinks back in the next
        // 0.5 s, without end, until OnDisabled kills the tween.
        tweens.Scale(o->transform(), rest * pulseScale, pulseSeconds)
            .SetEase(platform::Ease::InOutSine)
            .SetLoops(-1, platform::LoopType::Yoyo);
    }
    while (true) {
        Burst();
        co_await platform::WaitForSeconds(burstSeconds);
    }
}

// Every star flies out from the banner's centre in its own direction, growing, then
// shrinks away.
void StoryCelebration::Burst() {
    platform::TweenManager& tweens = engine().tweens();
    const std::size_t count = stars.size();
    for (std::size_t i = 0; i < count; ++i) {
        platform::GameObject* star = stars[i].get();
        if (!star) continue;
        auto* rect = dynamic_cast<platform::RectTransform*>(&star->transform());
        if (!rect) continue;
        // Tweens of the last burst can still be running when burstSeconds is below the 2 s flight,
        // and would pull against the new ones.
        tweens.Kill(*rect);
        // The half step centres each star in its share of the circle: 4 stars leave at 45, 135,
        // 225 and 315 degrees.
        const float turn = 2 * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // Stars alternate between two distances, 420 and 294 by default; with the height cut to
        // 0.75 below, they end on two flat ovals, one inside the other.
        const float reach = starDistance * (i % 2 == 0 ? 1.0f : 0.7f);
        star->setActive(true);
        rect->setAnchoredPosition({0, 0});
        rect->setLocalScale({0, 0, 1});
        tweens.AnchorPos(*rect, {std::cos(turn) * reach, std::sin(turn) * reach * 0.75f}, kStarFlySeconds)
            .SetEase(platform::Ease::OutCubic);
        // Runs beside the flight and lasts as long: 0.3 s to grow and 1.7 s to shrink, so the star
        // has vanished when it arrives.
        tweens.NewSequence()
            .Append(tweens.Scale(*rect, platform::Vec3{1, 1, 1}, kStarGrowSeconds).SetEase(platform::Ease::OutBack))
            .Append(tweens.Scale(*rect, platform::Vec3{0, 0, 1}, kStarFlySeconds - kStarGrowSeconds)
                        .SetEase(platform::Ease::InQuad));
    }
}

void StoryCelebration::Replay() {
    // A call during the delay or after deactivation does nothing.
    if (celebrating_) StoryEffectsContext::replayStory();
}

void StoryCelebration::Hide() {
    platform::TweenManager& tweens = engine().tweens();
    if (platform::GameObject* b = banner.get()) {
        tweens.Kill(b->transform());
        // The pop may have been killed half way, so the full scale is put back by hand.
        b->transform().setLocalScale({1, 1, 1});
        b->setActive(false);
    }
    for (const auto& ref : stars) {
        if (platform::GameObject* star = ref.get()) {
            tweens.Kill(star->transform());
            star->setActive(false);
        }
    }
    if (platform::Button* replay = replayButton.get()) replay->gameObject().setActive(false);
}

void StoryCelebration::OnDisabled() {
    waiting_ = false;
    // If the page is left before the celebration shows, there is nothing to undo, and held_ and
    // pulseScales_ may still hold the values of an earlier activation.
    if (!celebrating_) return;
    celebrating_ = false;
    StoryEffectsContext::stopSfx(sound);
    platform::TweenManager& tweens = engine().tweens();
    for (std::size_t i = 0; i < pulsing.size() && i < pulseScales_.size(); ++i) {
        if (platform::GameObject* o = pulsing[i].get()) {
            // Killed before the scale is written, or the endless pulse would go on changing it.
            tweens.Kill(o->transform());
            o->transform().setLocalScale(pulseScales_[i]);
        }
    }
    for (std::size_t i = 0; i < cheeringHippos.size() && i < held_.size(); ++i) {
        platform::SkeletonGraphic* hippo = cheeringHippos[i].get();
        if (!hippo || held_[i].animation.empty()) continue;
        hippo->SetAnimation(0, held_[i].animation, held_[i].loop);
        hippo->setTimeScale(held_[i].timeScale);
    }
    Hide();
}

}  // namespace Nomvale::UI::Story
