/*
 * Runs the gobble session's prompts and count-down as one timed routine. OnEnabled reads the
 * current story number, hides the number by scaling it to zero and starts CountDown, which waits,
 * speaks through PlayTimeUtterance and checks between its stages whether the session has ended.
 */
#include "story/effects/CountDownTimer.h"

#include <string>

#include "platform/Engine.h"
#include "platform/render/Label.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "story/effects/StoryEffectsContext.h"

namespace Nomvale::UI::Story {

namespace {
constexpr float kPromptSeconds = 6;
constexpr float kNextArrowDelaySeconds = 2.5f;
}  // namespace

void CountDownTimer::visitFields(platform::FieldVisitor& v) {
    v("countDownTime", countDownTime);
    v("initalScale", initalScale);
    v("finalScale", finalScale);
    v("initialTime", initialTime);
}

void CountDownTimer::setNumberScale(float scale) {
    if (platform::Label* label = countDownTime.get()) label->transform().setLocalScale({scale, scale, scale});
}

void CountDownTimer::OnEnabled() {
    storyNO = StoryEffectsContext::storyNO();
    setNumberScale(0);
    StartRoutine(CountDown());
}

// In any language but English this returns before touching clip, so clip keeps the last utterance
// passed on to be voiced, which may be null.
void CountDownTimer::PlayTimeUtterance(const platform::AudioClip* utterance) {
    if (StoryEffectsContext::language() != Localization::Language::English) return;
    clip = utterance;
    StoryEffectsContext::playVoice(utterance);
}

platform::Routine CountDownTimer::CountDown() {
    const StoryWiseSoundData* story = StoryEffectsContext::storySounds(storyNO);
    // Stands in when the story has no sound data. As a local of the routine it lives across the
    // waits, so the reference below stays valid.
    const GobbleSessionSoundData empty;
    const GobbleSessionSoundData& sounds = story ? story->gobbleCommonSoundData : empty;
    const auto ended = [] { return StoryEffectsContext::gobbleSessionEnded(); };

    co_await platform::WaitForSeconds(kPromptSeconds);
    if (ended()) co_return;
    PlayTimeUtterance(sounds.keepTaping);
    co_await platform::WaitForSeconds(kPromptSeconds);
    if (ended()) co_return;
    PlayTimeUtterance(sounds.tapAway);
    // The two prompts have already used 12 s, so with initialTime 20 this waits 8 s and the 5
    // appears 20 s after activation.
    co_await platform::WaitForSeconds(initialTime - 2 * kPromptSeconds);
    if (ended()) co_return;

    for (int n = 5; n >= 1; --n) {
        if (platform::Label* label = countDownTime.get()) {
            label->setText(std::to_string(n));
            // The previous number's growth lasts as long as the wait between numbers, so it may
            // have a step left; it is killed before the scale is reset, or it could overwrite the
            // new start.
            engine().tweens().Kill(label->transform());
            setNumberScale(initalScale);
            engine().tweens().Scale(label->transform(), finalScale, 1);
        }
        // Clips are stored in spoken order: 5 uses entry 0 and 1 uses entry 4. With a shorter list
        // the number still shows, but a null clip is passed.
        const auto entry = static_cast<std::size_t>(5 - n);
        PlayTimeUtterance(entry < sounds.countDownTimer.size() ? sounds.countDownTimer[entry] : nullptr);
        co_await platform::WaitForSeconds(1);
    }
    // Killed first so that a late step of the last growth cannot bring the hidden number back.
    if (platform::Label* label = countDownTime.get()) engine().tweens().Kill(label->transform());
    setNumberScale(0);
    if (ended()) co_return;
    co_await platform::WaitForSeconds(kNextArrowDelaySeconds);
    PlayTimeUtterance(sounds.nextArrowClip);
}

}  // namespace Nomvale::UI::Story
