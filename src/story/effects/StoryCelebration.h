#pragma once
// The ending of a story's closing page. Once the page's read-along text is done (the last
// word read with the voice on, or the last chunk shown with it off) and its characters
// have been stopped, and `delay` seconds later: the characters cheer (cheerAnimation on
// track 0, looping, thawed), the celebration sound plays, the banner pops up, stars burst
// out from it every burstSeconds, the replay button appears, and the objects of `pulsing`
// (the home and replay buttons) pulse, so the child sees what to tap next. Replay()
// (the replay button) opens the story again at its first page through the story manager.
//
// Every activation waits for the text afresh. Deactivation (home, back, replay) ends it
// at once: sound stopped, banner, stars and replay button hidden, pulses back to their
// scale, and the characters given back the animation, loop flag and time scale they had.
//
// Lives on the page's celebration object (content/templates/story/Celebration.json).
// Editor fields: "textSyncer", "cheeringHippos", "cheerAnimation", "delay" (s), "banner",
// "stars", "starDistance" (canvas pixels), "burstSeconds", "replayButton", "pulsing",
// "pulseScale", "pulseSeconds" (one grow or shrink), "sound".

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "story/content/SoundType.h"

namespace platform {
class Button;
class SkeletonGraphic;
}  // namespace platform

namespace Nomvale::UI::Story {

class HighlightTextOnTime;

class StoryCelebration : public platform::Behaviour {
public:
    void visitFields(platform::FieldVisitor& v) override;

    platform::Ref<HighlightTextOnTime> textSyncer;
    std::vector<platform::Ref<platform::SkeletonGraphic>> cheeringHippos;
    std::string cheerAnimation = "Cheer";
    float delay = 0.5f;
    platform::Ref<platform::GameObject> banner;
    std::vector<platform::Ref<platform::GameObject>> stars;
    float starDistance = 420;
    float burstSeconds = 2.5f;
    platform::Ref<platform::Button> replayButton;
    std::vector<platform::Ref<platform::GameObject>> pulsing;
    float pulseScale = 1.15f;
    float pulseSeconds = 0.5f;
    SoundType sound = SoundType::Celebration;

    // True from the moment the celebration shows until the page is left.
    bool celebrating() const { return celebrating_; }
    // The replay button: the story again from its first page.
    void Replay();

    void Start() override;
    void OnEnabled() override;
    void Update() override;
    void OnDisabled() override;

private:
    struct Held {
        std::string animation;
        bool loop = true;
        float timeScale = 1;
    };
    platform::Routine Celebrate();
    void Burst();
    void Hide();

    bool waiting_ = false;  // for the text to finish, this activation
    bool celebrating_ = false;
    std::vector<Held> held_;                   // the characters' animations before the cheer
    std::vector<platform::Vec3> pulseScales_;  // the pulsing objects' scales before
};

}  // namespace Nomvale::UI::Story
