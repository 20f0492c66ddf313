/*
 * Locks the story screen once a story is chosen and unlocks it when shown again. The static event
 * carries the choice: raising it reaches OnStorySelected, which turns the blocker on, and the next
 * Show turns it off. A blocker that is not set is skipped.
 */
#include "story/carousel/StorySelectionScreen.h"

#include "audio/SoundManager.h"
#include "platform/serialize/FieldVisitor.h"
#include "shell/PanelManager.h"
#include "shell/Screens.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI {

platform::Event<> StorySelectionScreen::onStorySelected;

void StorySelectionScreen::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("homeButton", homeButton);
    v("blocker", blocker);
}

void StorySelectionScreen::OnCreated() {
    Panel::OnCreated();
    if (platform::Button* b = homeButton.get()) b->onClick().Add(this, &StorySelectionScreen::OnHomeButton);
    onStorySelected.Add(this, &StorySelectionScreen::OnStorySelected);
}

void StorySelectionScreen::OnDestroyed() {
    Panel::OnDestroyed();
    // The event is static and outlives the screen, so a subscription left behind would call a
    // destroyed object.
    onStorySelected.Remove(this, &StorySelectionScreen::OnStorySelected);
}

void StorySelectionScreen::Show() {
    Panel::Show();
    if (platform::Image* b = blocker.get()) b->setEnabled(false);
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlayBGSound(SoundType::BG);
}

void StorySelectionScreen::OnStorySelected() {
    if (platform::Image* b = blocker.get()) b->setEnabled(true);
}

void StorySelectionScreen::OnHomeButton() { PanelManager::ShowPanel<Home::HomeScreen>(true, nullptr); }

}  // namespace Nomvale::UI
