/*
 * Drives one carousel card from the press to the opening of its story. SetStoryName fills the
 * labels, picture and title clip from a copied record, and LanguageChanged runs it again on that
 * copy. OnButtonClick then either shows the marble table or starts the bounce and passes the story
 * index and a delay to CarouselStoryLink, so the card itself keeps no timer.
 */
#include "story/carousel/CardsForTable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "audio/SpokenLanguage.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "settings/localization/LocalizationService.h"
#include "shell/PanelManager.h"
#include "shell/Screens.h"
#include "story/carousel/CarouselStoryLink.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI::Story {

namespace {

constexpr float kHopSeconds = 0.4f;  // up and down
constexpr float kHopScale = 1.05f;
constexpr float kHopHeight = 22;  // canvas pixels

void PlayBeep() {
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlaySfx(SoundType::BeepStorySelection);
}

}  // namespace

void CardsForTable::visitFields(platform::FieldVisitor& v) {
    v("storyTitle", storyTitle);
    v("storyTitle1", storyTitle1);
    v("blocker", blocker);
    v("storyBg", storyBg);
    v("storyTitleButton", storyTitleButton);
    v("clip", clip);
    v("isMarbleInfoCard", isMarbleInfoCard);
    v("n", n);
}

void CardsForTable::Start() {
    EnableBlocker(true);
    if (platform::Button* b = storyTitleButton.get()) {
        b->onClick().Add(this, [this] { OnButtonClick(); });
        // Registered under a different owner key from the press handler, so the two stay separate
        // entries.
        b->onClick().Add(&storyTitleButton, PlayBeep);
    }
    Localization::LocalizationService::LanguageChanged.Add(this, &CardsForTable::LanguageChanged);
    subscribed_ = true;
}

void CardsForTable::OnDestroyed() {
    Behaviour::OnDestroyed();
    // A card can be destroyed before its first frame, when Start has not yet subscribed; the flag
    // limits Remove to a handler that was added.
    if (subscribed_) Localization::LocalizationService::LanguageChanged.Remove(this, &CardsForTable::LanguageChanged);
    subscribed_ = false;
}

// storyData may be currentStoryData itself, when called from LanguageChanged, so everything after
// the assignment reads the member. A story without a spoken title sets clip to null, which makes a
// press open it at once.
void CardsForTable::SetStoryName(const StoryData& storyData) {
    currentStoryData = storyData;
    const std::string title = platform::localize(currentStoryData.storyTitle);
    if (platform::Label* l = storyTitle.get()) l->setText(title);
    if (platform::Label* l = storyTitle1.get()) l->setText(title);
    if (platform::Image* bg = storyBg.get()) bg->setSprite(currentStoryData.storyBG);
    clip = currentStoryData.storyTitleVO;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature LanguageChanged's Event<std::string> takes
void CardsForTable::LanguageChanged(std::string /*language*/) {
    // A card that was never given a story has an empty title; refreshing it would overwrite its
    // labels and picture with blanks.
    if (!currentStoryData.storyTitle.empty()) SetStoryName(currentStoryData);
}

void CardsForTable::EnableBlocker(bool toEnable) {
    if (platform::Image* b = blocker.get()) b->setEnabled(toEnable);
}

void CardsForTable::OnButtonClick() {
    const std::int32_t index = n;
    platform::Log::Info("Story Button Clicked : " + std::to_string(index));
    if (isMarbleInfoCard) {
        PanelManager::ShowPanel<FoodMarbleInfo::FoodMarbleTableScreen>(true);
        return;
    }
    // The spoken titles are English: in another language the story opens at once.
    SoundManager* sound = SoundManager::inst.get();
    // Card numbers are one ahead of story indexes because the marble card comes first: card 1
    // opens story 0. The clip length becomes the delay in milliseconds, so a title of 2.5 seconds
    // opens its story after 2500.
    if (const platform::AudioClip* title = clip; title && sound && sound->isVocalEnabled() && LanguageCanBeVoiced()) {
        Bounce(title->lengthSeconds);
        sound->PlayClip(title, 0);
        StorySelectionScreen::onStorySelected.Raise();
        CarouselStoryLink::OpenStory(index - 1, static_cast<int>(title->lengthSeconds * 1000.0f));
        return;
    }
    Bounce(kHopSeconds);
    CarouselStoryLink::OpenStory(index - 1, 0);
}

// Each hop is two legs of 0.2 seconds, up and down. For 2.5 seconds, 2.5 / 0.4 rounds to 6 hops,
// or 12 legs lasting 2.4 seconds; very short times still give one hop. The even number of yoyo
// legs brings the button back to where it started.
void CardsForTable::Bounce(float seconds) {
    platform::Button* button = storyTitleButton.get();
    if (!button) return;
    platform::Transform& t = button->gameObject().transform();
    platform::TweenManager& tweens = engine().tweens();
    // A second press can arrive in mid-hop: the old tweens are stopped and the scale is reset
    // first, or the new bounce would start from, and end at, an enlarged size.
    tweens.Kill(t);
    t.setLocalScale({1, 1, 1});
    const int hops = std::max(1, static_cast<int>(std::lround(seconds / kHopSeconds)));
    tweens.Scale(t, platform::Vec3{kHopScale, kHopScale, 1}, kHopSeconds / 2)
        .SetEase(platform::Ease::OutQuad)
        .SetLoops(2 * hops, platform::LoopType::Yoyo);
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&t)) {
        // Same reason as for the scale: (0, 0) is taken as the button's resting place, so a hop
        // that was cut short does not leave it raised.
        rect->setAnchoredPosition({0, 0});
        tweens.AnchorPos(*rect, {0, kHopHeight}, kHopSeconds / 2)
            .SetEase(platform::Ease::OutQuad)
            .SetLoops(2 * hops, platform::LoopType::Yoyo);
    }
}

}  // namespace Nomvale::UI::Story
