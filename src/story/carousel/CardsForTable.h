#pragma once
// One card of the story carousel. Card 0 of the row is the food-marble card
// (isMarbleInfoCard): pressing it shows the food-category table. Every other card shows
// a story (SetStoryName): pressing it plays the selection beep and, with the read-to-me
// voice on, English selected and a title clip, the spoken title, blocks the screen
// (StorySelectionScreen::onStorySelected) and has story n - 1 opened once the clip has
// ended; otherwise story n - 1 opens at once. The card answers the press at once: it
// bounces until the title has been spoken. The titles follow language changes.
//
// Lifecycle: from its first frame the card is blocked (the carousel's zoom unblocks the
// centred card), its button has two handlers in this order, the press and the beep, and
// it listens to LocalizationService::LanguageChanged until it is destroyed.
// Editor fields: "storyTitle", "storyTitle1" (labels), "blocker", "storyBg" (images),
// "storyTitleButton", "clip", "isMarbleInfoCard", "n" (set by swipe).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/assets/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Button.h"
#include "story/content/StoryData.h"

namespace Nomvale::UI::Story {

class CardsForTable : public platform::Behaviour {
public:
    platform::Ref<platform::Label> storyTitle;
    platform::Ref<platform::Label> storyTitle1;
    platform::Ref<platform::Image> blocker;
    platform::Ref<platform::Image> storyBg;
    platform::Ref<platform::Button> storyTitleButton;
    const platform::AudioClip* clip = nullptr;
    bool isMarbleInfoCard = false;
    std::int32_t n = 0;
    StoryData currentStoryData;

    void visitFields(platform::FieldVisitor& v) override;

    void Start() override;
    void OnDestroyed() override;

    // Shows `storyData` on the card: both titles in the selected language, the picture
    // and the spoken title; keeps a copy for language changes.
    void SetStoryName(const StoryData& storyData);
    void LanguageChanged(std::string language);
    void EnableBlocker(bool toEnable);
    // The press. The wait for the spoken title is the story manager's (OpenStoryAfter),
    // so that leaving the carousel meanwhile cancels the opening.
    void OnButtonClick();

private:
    // Hops the card's button up and down for about `seconds` (one hop at least), ending at
    // its rest scale.
    void Bounce(float seconds);

    bool subscribed_ = false;
};

}  // namespace Nomvale::UI::Story
