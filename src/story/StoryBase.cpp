/*
 * Runs a story page's buttons and its table of timed actions. Show refills the table and schedules
 * StartStory, which subscribes to the tick timer; OnTick then takes entries out until the table is
 * empty and StopTicking ends the subscriptions. The buttons work apart from this: next and
 * previous offer the press to the read-along text when the voice is off, and otherwise stop the
 * narration and ask the story manager to move.
 */
#include "story/StoryBase.h"

#include <charconv>

#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "shell/TickTimer.h"
#include "story/StoryManager.h"
#include "story/content/SoundType.h"

namespace Nomvale::UI::Story {

namespace {

using Nomvale::StoryManager::StoryManager;
using Utils::TickTimer;

void PlayButtonClick() {
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlaySfx(SoundType::ButtonClick);
}

void StopNarration() {
    if (SoundManager* sound = SoundManager::inst.get()) sound->StopStorySound();
}

std::string Seconds(float s) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, s);
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    return std::string(buffer, result.ptr);
}

}  // namespace

void StoryBase::visitFields(platform::FieldVisitor& v) {
    Panel::visitFields(v);
    v("storyText", storyText);
    v("homeButton", homeButton);
    v("nextButton", nextButton);
    v("previousButton", previousButton);
    v("textSyncer", textSyncer);
    v("skeletonAnimDatas", skeletonAnimDatas);
}

void StoryBase::OnCreated() {
    // The icon is the next button's first child; a button without children leaves nextIcon as it
    // was.
    if (platform::Button* next = nextButton.get())
        if (next->gameObject().childCount() > 0) nextIcon = &next->gameObject().child(0);
    Panel::OnCreated();
    if (platform::Button* b = homeButton.get()) b->onClick().Add(this, &StoryBase::OnHomeButton);
    if (platform::Button* b = nextButton.get()) b->onClick().Add(this, &StoryBase::OnNextButton);
    if (platform::Button* b = previousButton.get()) b->onClick().Add(this, &StoryBase::OnPrevButton);
    // Added in a second pass because handlers for the page's own actions are to be registered
    // before the click sound.
    for (const platform::Ref<platform::Button>& button : {homeButton, nextButton, previousButton})
        if (platform::Button* b = button.get()) b->onClick().Add(&PlayButtonClick);
}

void StoryBase::Show() {
    Panel::Show();
    actions.clear();
    AddActions();
    platform::Log::Info("Start Story");
    Invoke("StartStory", 0.1f, [this] { StartStory(); });
}

void StoryBase::AddActions() {
    for (const SkeletonAnimData& d : skeletonAnimDatas) {
        if (d.spineAnimDataObjs.empty()) continue;
        std::vector<StoryAction>& list = actions[d.time];
        // The list is cleared before it is filled, so when two data sets share a time the later
        // one replaces the earlier. The actions carry no object and are therefore never equal
        // under SameAs.
        list.clear();
        for (const SpineAnimDataObj& o : d.spineAnimDataObjs)
            list.push_back(StoryAction{nullptr, {}, [skeleton = o.skeleton, loop = o.loop] {
                                           if (platform::SkeletonGraphic* s = skeleton.get()) s->setLoop(loop);
                                       }});
    }
}

void StoryBase::AddActionInTimer(float i, StoryAction action) {
    std::vector<StoryAction>& list = actions[i];
    // The same method on the same object is kept once per key; under a different key it is added
    // again.
    for (const StoryAction& a : list)
        if (a.SameAs(action)) return;
    list.push_back(std::move(action));
}

void StoryBase::StartStory() {
    nextTrigerTime = 0;
    if (actions.empty()) return;
    // The names are crossed: OnTick, which drives the table, listens to the timer's OnUpdateTick,
    // while OnUpdateTick, which only logs, listens to OnTick. StopTicking has to remove the same
    // pairs.
    TickTimer::OnTick.Add(this, &StoryBase::OnUpdateTick);
    TickTimer::OnUpdateTick.Add(this, &StoryBase::OnTick);
    ++ticking_;
}

// With keys 2 and 5 and t starting at 0, the first call runs the entry for 2 because
// nextTrigerTime is still 0; the limit then becomes 5, and calls return early until t reaches it.
void StoryBase::OnTick() {
    t += engine().time().deltaTime();
    if (t < nextTrigerTime) return;
    if (actions.empty()) return;
    // The entry is taken out first, so a callback may add to the table safely.
    auto first = actions.begin();
    std::vector<StoryAction> due = std::move(first->second);
    actions.erase(first);
    for (const StoryAction& a : due) {
        if (a.call) a.call();
        platform::Log::Info("Executed At : " + Seconds(t));
    }
    if (actions.empty())
        StopTicking();
    else
        nextTrigerTime = actions.begin()->first;
}

void StoryBase::StopTicking() {
    // Removes one pair of handlers for each time StartStory subscribed, so that none is left when
    // the count reaches 0.
    for (; ticking_ > 0; --ticking_) {
        TickTimer::OnTick.Remove(this, &StoryBase::OnUpdateTick);
        TickTimer::OnUpdateTick.Remove(this, &StoryBase::OnTick);
    }
}

void StoryBase::OnUpdateTick() { platform::Log::Info("Tick Timer : " + Seconds(t)); }

void StoryBase::OnHomeButton() {
    if (StoryManager* manager = StoryManager::instance.get())
        manager->LeaveStory();
    else
        StopNarration();
}

bool StoryBase::VocalOn() {
    const SoundManager* sound = SoundManager::inst.get();
    // Without a sound manager the voice counts as off, and the buttons then step through the text.
    return sound && sound->isVocalEnabled();
}

void StoryBase::OnNextButton() {
    HighlightTextOnTime* text = textSyncer.get();
    // The order of the tests matters: NextText changes the text, so it must not be called while
    // the voice is on. False means a chunk was shown and the press is used up; true lets the story
    // move on.
    if (!VocalOn() && text && !text->NextText()) return;
    StopNarration();
    if (StoryManager* manager = StoryManager::instance.get()) manager->NextStory();
}

void StoryBase::OnPrevButton() {
    HighlightTextOnTime* text = textSyncer.get();
    // PrevText follows the same rule: true means there was no earlier chunk, so the press goes on
    // to the previous page.
    if (!VocalOn() && text && !text->PrevText()) return;
    StopNarration();
    if (StoryManager* manager = StoryManager::instance.get()) manager->PrevStory();
}

void StoryBase::SetStoryText(const std::string& stryText) {
    if (platform::Label* label = storyText.get()) label->setText(stryText);
}

}  // namespace Nomvale::UI::Story
