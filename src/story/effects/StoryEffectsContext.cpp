/*
 * Defines the hooks and the default lambdas behind them. Reset assigns every hook, and a constant
 * in this file calls it during static initialization, so no set-up call is needed before the first
 * use. The defaults look up their manager or service at each call instead of keeping it, so an
 * instance that appears or goes away later is noticed.
 */
#include "story/effects/StoryEffectsContext.h"

#include "audio/SoundManager.h"
#include "settings/localization/LocalizationService.h"
#include "story/StoryManager.h"
#include "story/content/StorySoundObject.h"

namespace Nomvale::UI::Story {

std::function<int()> StoryEffectsContext::storyNO;
std::function<int()> StoryEffectsContext::pageNO;
std::function<const StoryPageObject*()> StoryEffectsContext::currentPage;
std::function<const StoryWiseSoundData*(int)> StoryEffectsContext::storySounds;
std::function<bool()> StoryEffectsContext::gobbleSessionEnded;
std::function<bool()> StoryEffectsContext::vocalEnabled;
std::function<void(const platform::AudioClip*)> StoryEffectsContext::playVoice;
std::function<Localization::Language()> StoryEffectsContext::language;
std::function<void(SoundType)> StoryEffectsContext::playSfx;
std::function<void(SoundType)> StoryEffectsContext::stopSfx;
std::function<void()> StoryEffectsContext::replayStory;

namespace {
// Has to stay below the hook definitions: initialization follows the order within a file, and a
// hook defined after this line could be constructed empty once Reset had already filled it. The
// comma operator drops Reset's void result and yields the true that is stored.
const bool defaultsSet = (StoryEffectsContext::Reset(), true);

using Nomvale::StoryManager::StoryManager;
}  // namespace

void StoryEffectsContext::Reset() {
    storyNO = [] {
        const StoryManager* manager = StoryManager::instance.get();
        return manager ? manager->storyNO : 0;
    };
    pageNO = [] {
        const StoryManager* manager = StoryManager::instance.get();
        return manager ? manager->pageNO : 0;
    };
    currentPage = []() -> const StoryPageObject* {
        const StoryManager* manager = StoryManager::instance.get();
        if (!manager || !manager->storyData) return nullptr;
        const auto& stories = manager->storyData->stories;
        // Both positions are checked against the lists before use: with 3 stories, a storyNO of -1
        // or 3 gives nullptr.
        if (manager->storyNO < 0 || static_cast<std::size_t>(manager->storyNO) >= stories.size()) return nullptr;
        const auto& pages = stories[static_cast<std::size_t>(manager->storyNO)].storyPages;
        if (manager->pageNO < 0 || static_cast<std::size_t>(manager->pageNO) >= pages.size()) return nullptr;
        // Points into the story data itself, so it holds only as long as that list of pages is
        // neither changed nor freed.
        return &pages[static_cast<std::size_t>(manager->pageNO)];
    };
    storySounds = [](int story) -> const StoryWiseSoundData* {
        const SoundManager* sound = SoundManager::inst.get();
        if (!sound || !sound->soundObject || story < 0) return nullptr;
        const auto& all = sound->soundObject->storyWiseData;
        // Same rule as for pages: an index past the end gives nullptr, not the last record.
        return static_cast<std::size_t>(story) < all.size() ? &all[static_cast<std::size_t>(story)] : nullptr;
    };
    gobbleSessionEnded = [] { return false; };
    vocalEnabled = [] {
        const SoundManager* sound = SoundManager::inst.get();
        return sound && sound->isVocalEnabled();
    };
    playVoice = [](const platform::AudioClip* clip) {
        if (SoundManager* sound = SoundManager::inst.get()) sound->PlayClip(clip, 0);
    };
    playSfx = [](SoundType type) {
        if (SoundManager* sound = SoundManager::inst.get()) sound->PlaySfx(type);
    };
    stopSfx = [](SoundType type) {
        if (SoundManager* sound = SoundManager::inst.get()) sound->StopSfx(type);
    };
    replayStory = [] {
        // Stopped before the story is opened, so that the stop cannot cut off a narration the
        // opened story may begin.
        if (SoundManager* sound = SoundManager::inst.get()) sound->StopStorySound();
        if (StoryManager* manager = StoryManager::instance.get()) manager->OpenStory(manager->storyNO);
    };
    language = [] {
        const Localization::LocalizationService* service = Localization::LocalizationService::Get();
        return service ? service->CurrentLanguage() : Localization::Language::English;
    };
}

}  // namespace Nomvale::UI::Story
