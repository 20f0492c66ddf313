#include "story/carousel/CardsForTable.h"

#include <string>

#include "audio/SoundManager.h"
#include "audio/SpokenLanguage.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/serialize/FieldVisitor.h"
#include "settings/LocalizationService.h"
#include "shell/PanelManager.h"
#include "story/carousel/CarouselStoryLink.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI::Story {

namespace {

// ShowPanel<T>(true) for the panel class named `className` (without its namespace). The
// food-category table is built apart from the carousel; until its class is in the game
// the card reaches it by name, which, like ShowPanel<T>, does nothing while no panel of
// that class is registered.
void ShowPanelNamed(std::string_view className) {
    if (PanelManager* manager = PanelManager::instance.get())
        for (const auto& [panelClass, panel] : manager->panelTable) {
            const std::string name = PanelManager::ClassName(panelClass);
            const std::size_t colons = name.rfind("::");
            if ((colons == std::string::npos ? name : name.substr(colons + 2)) == className) {
                PanelManager::ShowPanel(panelClass, true, nullptr);
                return;
            }
        }
    platform::Log::Warning("CardsForTable: no " + std::string(className) + " panel is registered");
}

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
        ShowPanelNamed("FoodMarbleTableScreen");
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
