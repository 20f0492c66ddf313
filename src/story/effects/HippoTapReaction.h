#pragma once
// A character's answer to a tap (the hippos of the story pages): one of its reaction
// animations plays once on a track of its own, added onto whatever pose the page has it
// in (standing, sleeping, lying on its back), with a sound (a giggle); then that track is cleared and the page's
// animation shows again. The narration and the read-along text are not touched. A character the read-along text has
// frozen (time scale 0) is thawed for the reaction and frozen again afterwards on the
// first pose of what its track 0 plays, as the text leaves it. A tap during a reaction
// starts the next reaction in the list; a reaction cut short by deactivation (the page is
// left) ends at once and its sound stops.
//
// Lives on the character's object beside its SkeletonGraphic or SkeletonAnimation; the
// character's picture takes the taps. Editor fields: "animations" (names, played in turn),
// "track" (1..7, default 2), "sound" (a SoundType, default Giggle), "mixSeconds" (seconds
// of blend back to the page's pose).

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "story/content/SoundType.h"

namespace platform {
class SkeletonPlayer;
}

namespace Nomvale::UI::Story {

class HippoTapReaction : public platform::Behaviour, public platform::PointerHandler {
public:
    void visitFields(platform::FieldVisitor& v) override;

    std::vector<std::string> animations{"Wiggle", "Jump", "Laugh"};
    int track = 2;
    SoundType sound = SoundType::Giggle;
    float mixSeconds = 0.2f;

    // Starts the next reaction (available to the editor's event bindings too).
    void React();
    bool reacting() const { return reacting_; }

    bool takesPointer(platform::PointerHook hook) const override { return hook != platform::PointerHook::Drag; }
    void OnPointerClick(const platform::PointerEvent&) override { React(); }
    void OnDisabled() override;

private:
    platform::SkeletonPlayer* character() const;
    platform::Routine Play(unsigned reaction, float seconds);
    // Clears the reaction's track; `blend` eases back to the page's pose.
    void End(bool blend);

    std::size_t next_ = 0;
    unsigned reaction_ = 0;  // the reaction playing; a newer one outlives the older's wait
    bool reacting_ = false;
    bool thawed_ = false;  // the character was frozen when the reaction began
};

}  // namespace Nomvale::UI::Story
