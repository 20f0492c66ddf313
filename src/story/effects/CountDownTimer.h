#pragma once
// The gobble session's spoken prompts and 5-to-1 count-down, restarted at each
// activation (t = 0): "keep tapping" at 6 s, "tap away" at 12 s, the numbers 5..1 at
// initialTime + 0..4 s (each grows from initalScale to finalScale over 1 s and is spoken),
// the number hidden at initialTime + 5 s and the next-arrow prompt at initialTime + 7.5 s.
// It stops early once the gobble session has ended. Prompts are spoken only in a
// language that can be voiced (and, through the sound manager, with the voice on).
// Seconds of scaled game time; initialTime is at least 12.

#include "platform/assets/AudioClip.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Label;
}

namespace Nomvale::UI::Story {

class CountDownTimer : public platform::Behaviour {
public:
    void visitFields(platform::FieldVisitor& v) override;

    platform::Ref<platform::Label> countDownTime;
    float initalScale = 1;
    float finalScale = 1;
    float initialTime = 12;
    int storyNO = 0;
    const platform::AudioClip* clip = nullptr;

    void OnEnabled() override;

private:
    platform::Routine CountDown();
    void PlayTimeUtterance(const platform::AudioClip* utterance);
    void setNumberScale(float scale);
};

}  // namespace Nomvale::UI::Story
