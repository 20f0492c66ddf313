/*
 * Steps through a story by switching scene objects on and off: storyNO and pageNO select the page,
 * and the two mini-game objects take its place between pages. Before the last page, NextStory
 * hides the page, advances pageNO and starts the gobble session, so during the games pageNO
 * already names the page OpenStoryPage will show next. Two steps wait in coroutines that carry the
 * counter value they started with; bumping that counter makes them end without effect. Marble
 * names gather in memory and reach the save file through SaveMarblesData.
 */
#include "story/StoryManager.h"

#include <typeindex>
#include <utility>

#include "audio/SoundManager.h"
#include "audio/SpokenLanguage.h"
#include "audio/StoryPosition.h"
#include "collection/SaveData.h"
#include "collection/SaveSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/serialize/FieldVisitor.h"
#include "shell/DeviceBackManager.h"
#include "shell/ManagerFactory.h"
#include "shell/PanelManager.h"
#include "story/StoryBase.h"
#include "story/carousel/StorySelectionScreen.h"
#include "story/content/GameSounds.h"
#include "story/content/SoundType.h"

namespace Nomvale::StoryManager {

platform::Ref<StoryManager> StoryManager::instance;
std::function<void()> StoryManager::enterBalancedMealMode;

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) o->setActive(active);
}

}  // namespace

// The quoted strings are the field names scene files use, so a member may be renamed but its
// string must stay.
void StoryManager::visitFields(platform::FieldVisitor& v) {
    v("storyNO", storyNO);
    v("pageNO", pageNO);
    v("stories", stories);
    v("game2MyPlate", game2MyPlate);
    v("game1Gobble", game1Gobble);
    v("lastCount", lastCount);
}

// The collection is loaded here rather than in Start, so it is in place before the first frame.
void StoryManager::OnCreated() {
    Behaviour::OnCreated();
    LoadCollcetedMarbles();
    deviceBackManager_ = Utils::ManagerFactory::Get<UI::DeviceBackManager>();
    if (UI::DeviceBackManager* back = deviceBackManager_.get()) back->RegisterHandler(*this, kBackKeyPriority);
}

void StoryManager::Start() {
    instance = this;
    // The source captures a Ref instead of `this`: if it is asked after the manager has gone, it
    // answers with a default StoryPosition rather than reading a dead object.
    SetStoryPositionSource([self = platform::Ref<StoryManager>(this)] {
        const StoryManager* manager = self.get();
        return manager ? StoryPosition{manager->storyNO, manager->pageNO} : StoryPosition{};
    });
}

void StoryManager::OnDestroyed() {
    // Only the manager that `instance` still points to clears the shared state; a newer one that
    // has taken over in Start keeps its own position source.
    if (instance.get() == this) {
        instance = nullptr;
        SetStoryPositionSource({});
    }
    if (UI::DeviceBackManager* back = deviceBackManager_.get()) back->UnregisterHandler(kBackKeyPriority);
    Behaviour::OnDestroyed();
}

void StoryManager::LoadCollcetedMarbles() {
    // The leading :: is needed because inside the class the plain name SaveData means the method.
    // Without a record the names already in memory are left as they are.
    std::optional<::SaveData> record = SaveSystem::SaveSystem::LoadData();
    if (!record) return;
    // Names collected since the last write stay: they follow the file's names.
    collectedMarbles = SaveSystem::SaveSystem::MergeCollected(std::move(record->collectedMarble), collectedMarbles);
}

// Returning true uses up the key press; false passes it on to the next handler, also after a
// waiting opening has been cancelled.
bool StoryManager::OnDeviceBack() {
    if (IsInStory()) {
        // A screen shown over the story (the food info screen over the gobble session)
        // closes first; the story stays in front of the selection screen it covers.
        if (PanelShownOverStory()) {
            UI::PanelManager::PrevPanel(false, false);
            if (IsInStory()) UI::PanelManager::HidePanel<UI::StorySelectionScreen>(false);
            return true;
        }
        LeaveStory();
        return true;
    }
    if (IsOpeningPending()) CancelOpening();
    return false;
}

// The selection screen does not count even when it is on top of the stack, and neither does a top
// panel that is currently hidden. In both cases the back key leaves the story.
bool StoryManager::PanelShownOverStory() {
    const std::optional<UI::PanelClass> top = UI::PanelManager::GetTopPanel();
    if (!top || *top == UI::PanelClass::Of<UI::StorySelectionScreen>()) return false;
    const UI::Panel* panel = UI::PanelManager::GetPanel(*top);
    return panel && panel->IsShown();
}

// Uses activeInHierarchy, so a page or game whose parent is switched off does not count as open.
bool StoryManager::IsInStory() const {
    const auto active = [](const platform::Ref<platform::GameObject>& o) { return o && o->activeInHierarchy(); };
    const platform::GameObject* page = CurrentPage();
    return (page && page->activeInHierarchy()) || active(game1Gobble) || active(game2MyPlate) || balancedMealPending_;
}

void StoryManager::LeaveStory() {
    CancelOpening();
    // Invalidates a running balanced-meal wait: one started with handOver_ at 3 finds 4 when it
    // resumes and returns without opening the plate game.
    ++handOver_;
    balancedMealPending_ = false;
    // Has to be read before CloseGames, which switches the plate game off; read later it would be
    // false and the collection would not be written.
    const bool fromPlate = game2MyPlate && game2MyPlate->activeInHierarchy();
    if (SoundManager* sound = SoundManager::inst.get()) {
        sound->StopStorySound();
        sound->StopClips();  // a name or voice-over still playing, or waiting for its delay
    }
    CloseAllStory();
    CloseGames();
    if (fromPlate) SaveMarblesData();
}

void StoryManager::CloseGames() {
    SetActive(game1Gobble, false);
    SetActive(game2MyPlate, false);
}

void StoryManager::OpenStoryAfter(int i, int delayMs) {
    CancelOpening();
    if (delayMs <= 0) {
        OpenStory(i);
        return;
    }
    // Set before the coroutine starts, because CancelOpening and IsOpeningPending recognise a
    // waiting opening by this value alone.
    pendingOpening_ = i;
    OpenStoryAfterDelay(this, i, delayMs, opening_);
}

// Static, with a Ref to the manager, because the manager can be destroyed during the wait. After
// it, a missing manager or a changed opening_ means there is nothing left to open.
platform::Task StoryManager::OpenStoryAfterDelay(platform::Ref<StoryManager> self, int i, int delayMs,
                                                 unsigned opening) {
    co_await platform::DelayMs(delayMs);
    StoryManager* manager = self.get();
    if (!manager || manager->opening_ != opening) co_return;
    manager->pendingOpening_.reset();
    manager->OpenStory(i);
}

// With nothing waiting it returns before StopClips. A card starts its spoken title first and then
// calls OpenStoryAfter, which comes through here, so stopping clips unconditionally would cut off
// that title.
void StoryManager::CancelOpening() {
    if (!pendingOpening_) return;
    ++opening_;
    pendingOpening_.reset();
    if (SoundManager* sound = SoundManager::inst.get()) sound->StopClips();
}

// Null covers a negative or too large index as well as an unset story root. With three stories,
// storyNO 3 gives null; with five children, so does pageNO 5.
platform::GameObject* StoryManager::CurrentPage() const {
    if (storyNO < 0 || static_cast<std::size_t>(storyNO) >= stories.size()) return nullptr;
    platform::GameObject* root = stories[static_cast<std::size_t>(storyNO)].get();
    if (!root || pageNO < 0 || static_cast<std::size_t>(pageNO) >= root->childCount()) return nullptr;
    return &root->child(static_cast<std::size_t>(pageNO));
}

void StoryManager::SetCurrentPageActive(bool active) {
    if (platform::GameObject* page = CurrentPage())
        page->setActive(active);
    else
        platform::Log::Warning("StoryManager: story " + std::to_string(storyNO) + " has no page " +
                               std::to_string(pageNO));
}

void StoryManager::SetMusicVolume(float volume) {
    if (SoundManager* sound = SoundManager::inst.get())
        if (platform::AudioSource* bg = sound->bgSource.get()) bg->setVolume(volume);
}

void StoryManager::OpenStory(int i) {
    // Drops a waiting opening without calling StopClips, which CancelOpening would do.
    ++opening_;
    pendingOpening_.reset();
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlayBGSound(SoundType::StoryBg);
    // Must come before storyNO and pageNO change, since CurrentPage works from them; afterwards
    // the old page could not be found and would stay visible. The test keeps a missing old page
    // from logging a warning.
    if (CurrentPage()) SetCurrentPageActive(false);
    // Whatever of a story is still open closes too: one story screen at a time.
    ++handOver_;
    balancedMealPending_ = false;
    CloseGames();
    UI::PanelManager::HidePanel<UI::StorySelectionScreen>(false);
    storyNO = i;
    pageNO = 0;
    OpenStoryPage();
}

// Expects storyNO and pageNO to be set and the previous page to be hidden already, as OpenStory
// and PrevStory do.
void StoryManager::OpenStoryPage() {
    // The narration is English: in another language the page is read without it.
    if (SoundManager* sound = SoundManager::inst.get(); sound && LanguageCanBeVoiced())
        sound->PlayStorySound(storyNO, pageNO);
    SetCurrentPageActive(true);
    SetMusicVolume(kStoryMusicVolume);
}

// From page 1, pageNO becomes 2 and the gobble session opens while page 2 stays hidden. From page
// 4 the same story starts again at page 0, with no game in between.
void StoryManager::NextStory() {
    SetCurrentPageActive(false);
    if (pageNO < kLastPage) {
        ++pageNO;
        OpenGobbleSession();
    } else {
        pageNO = 0;
        OpenStory(storyNO);
    }
}

void StoryManager::PrevStory() {
    // The first page offers no previous step; a stray call stays on it.
    if (pageNO <= 0) {
        platform::Log::Warning("StoryManager: no page before page 0");
        return;
    }
    SetCurrentPageActive(false);
    --pageNO;
    OpenStoryPage();
}

void StoryManager::OpenGobbleSession() {
    if (SoundManager* sound = SoundManager::inst.get()) sound->PlayStorySound(GameSounds::GobbleSession);
    SetActive(game1Gobble, true);
}

void StoryManager::OpenMyPlateLearning() {
    if (SoundManager* sound = SoundManager::inst.get()) sound->StopStorySound();
    SetActive(game1Gobble, false);
    SetActive(game2MyPlate, true);
}

void StoryManager::OpenBalancedMealMiniGame() {
    // Keeps IsInStory true during the wait, when neither a page nor a game need be active, so the
    // back key still leaves the story.
    balancedMealPending_ = true;
    BalancedMealAfterDelay(this, handOver_);
}

platform::Task StoryManager::BalancedMealAfterDelay(platform::Ref<StoryManager> self, unsigned handOver) {
    co_await platform::DelayMs(kBalancedMealDelayMs);
    StoryManager* manager = self.get();
    // The story was left (or another opened) during the wait.
    if (!manager || manager->handOver_ != handOver) co_return;
    // The mode is set before OpenMyPlateLearning activates the plate game, so the game is already
    // in balanced-meal mode when its object comes on.
    manager->balancedMealPending_ = false;
    if (enterBalancedMealMode)
        enterBalancedMealMode();
    else
        platform::Log::Warning("StoryManager: the plate game has no balanced-meal mode installed");
    manager->OpenMyPlateLearning();
}

void StoryManager::CloseAllStory() {
    SetCurrentPageActive(false);
    UI::PanelManager::ShowPanel<UI::StorySelectionScreen>(true);
    SetMusicVolume(kSelectionMusicVolume);
}

// Adds the name to the list in memory, creating the list for the first name; a name already there
// is not added twice. Nothing is written to the file here.
void StoryManager::SaveData(const std::string& s) {
    platform::Log::Info("Got Data To Save : " + s);
    if (!collectedMarbles) collectedMarbles.emplace();
    collectedMarbles->AddIfMissing(s);
}

void StoryManager::SaveMarblesData() {
    ::SaveData record;
    record.collectedMarble = collectedMarbles;
    SaveSystem::SaveSystem::SaveDataToFile(record);
}

}  // namespace Nomvale::StoryManager
