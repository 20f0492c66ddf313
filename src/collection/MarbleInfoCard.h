#pragma once
// One card of the food marble info screen's grid: a marble's localized name (on two
// labels), its picture, its spoken name played on a tap (English only), a grey overlay
// over a marble not yet collected and a check mark. Filled for a collected marble, the
// card shows grey and, `t` seconds of game time later (the delayed call "Animate"), the
// overlay drains and the check mark fills in, 0.02 per frame: 50 frames each, one frame
// apart. In gobble mode (FoodMarbleInfoScreen::isGobbleSession) a collected card shows the
// full check at once and no overlay.
//
// Lifecycle: made from the screen's card template and reused between fillings. Becoming
// inactive cancels the pending "Animate", stops the fill and puts the overlay back to full;
// SetData does not cancel an earlier pending call.
//
// Editor fields: "MarbleName", "MarbleName1" (labels), "marbleImage", "checkImage",
// "greyOverlap" (images; the last two filled), "button" (the whole card).

#include <string_view>

#include "platform/assets/AudioClip.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Object.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Button.h"
#include "story/content/MarbleAsset.h"

namespace Nomvale::UI::FoodMarbleInfo {

class MarbleInfoCard : public platform::Behaviour {
public:
    static constexpr float kFillStep = 0.02f;
    static constexpr std::string_view kAnimate = "Animate";

    platform::Ref<platform::Label> MarbleName;
    platform::Ref<platform::Label> MarbleName1;
    platform::Ref<platform::Image> marbleImage;
    platform::Ref<platform::Image> checkImage;
    const platform::AudioClip* myClip = nullptr;
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Image> greyOverlap;

    void visitFields(platform::FieldVisitor& v) override;
    void OnCreated() override;
    void OnDisabled() override;

    // From a marble record (collection and gobble modes).
    void SetData(const MarbleAsset& ma, bool isChecked, float t);
    // From loose values (checklist mode); `name` is the localization key of the name.
    void SetData(std::string_view name, const platform::Sprite* s, const platform::AudioClip* clip, bool isChecked,
                 float t);
    void PlaySound();
    void Animate();

private:
    void SetName(std::string_view key);
    void SetCheckShown(bool shown);
    platform::Routine Fill();
};

}  // namespace Nomvale::UI::FoodMarbleInfo
