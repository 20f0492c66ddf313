#include "story/carousel/CardsForTable.h"

#include <string>

#include "audio/SoundManager.h"
#include "audio/SpokenLanguage.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/serialize/FieldVisitor.h"
#include "settings/localization/LocalizationService.h"
#include "shell/PanelManager.h"
#include "shell/Screens.h"
#include "story/carousel/CarouselStoryLink.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI::Story {

namespace {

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
        b->onClick().Add(&storyTitleButton, PlayBeep);
    }
    Localization::LocalizationService::LanguageChanged.Add(this, &CardsForTable::LanguageChanged);
    subscribed_ = true;
}

void CardsForTable::OnDestroyed() {
    Behaviour::OnDestroyed();
    if (subscribed_) Localization::LocalizationService::LanguageChanged.Remove(this, &CardsForTable::LanguageChanged);
    subscribed_ = false;
}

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
    if (const platform::AudioClip* title = clip; title && sound && sound->isVocalEnabled() && LanguageCanBeVoiced()) {
        sound->PlayClip(title, 0);
        StorySelectionScreen::onStorySelected.Raise();
        CarouselStoryLink::OpenStory(index - 1, static_cast<int>(title->lengthSeconds * 1000.0f));
        return;
    }
    CarouselStoryLink::OpenStory(index - 1, 0);
}

}  // namespace Nomvale::UI::Story
