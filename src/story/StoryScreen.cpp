/*
 * Appends three logging methods to a story page's timed actions: AddActions first lets StoryBase
 * register its own, then adds these, so a page built on this class keeps the base behaviour.
 */
#include "story/StoryScreen.h"

#include "platform/core/Log.h"

namespace Nomvale::UI::Story {

void StoryScreen::OnCreated() { StoryBase::OnCreated(); }

void StoryScreen::AddActions() {
    StoryBase::AddActions();
    AddActionInTimer(0, this, &StoryScreen::OnScreenLoaded);
    AddActionInTimer(5.5f, this, &StoryScreen::OnScreenLoaded2);
    AddActionInTimer(8, this, &StoryScreen::OnScreenLoaded3);
}

void StoryScreen::OnScreenLoaded() { platform::Log::Info("Screen Is loaded"); }
void StoryScreen::OnScreenLoaded2() { platform::Log::Info("And Second"); }
void StoryScreen::OnScreenLoaded3() { platform::Log::Info("And Third"); }

}  // namespace Nomvale::UI::Story
