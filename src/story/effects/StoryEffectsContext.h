#pragma once
// What the read-along text and the effects read from the rest of the game: the story
// manager's position and page record, the gobble session's end, the voice setting, the
// selected language, voice and effect playback, and replaying the current story. Each hook defaults to the running
// instance (StoryManager::instance, SoundManager::inst, LocalizationService::Get) and to a neutral answer without one;
// the gobble session's end is false until the gobble session sets the hook. Tests replace hooks and call Reset.
// Class-level, main thread only.

#include <functional>

#include "platform/assets/AudioClip.h"
#include "settings/localization/Language.h"
#include "story/content/SoundType.h"
#include "story/content/StoryPageObject.h"
#include "story/content/StoryWiseSoundData.h"

namespace Nomvale::UI::Story {

struct StoryEffectsContext {
    // Story manager: storyNO, pageNO and the record of the current page (nullptr: none).
    static std::function<int()> storyNO;
    static std::function<int()> pageNO;
    static std::function<const StoryPageObject*()> currentPage;
    // The sound record of a story (nullptr: none).
    static std::function<const StoryWiseSoundData*(int storyNO)> storySounds;
    // True once the gobble session's next arrow pulses.
    static std::function<bool()> gobbleSessionEnded;
    // SoundManager: read-to-me voice on, and PlayClip(clip, 0).
    static std::function<bool()> vocalEnabled;
    static std::function<void(const platform::AudioClip*)> playVoice;
    // SoundManager: PlaySfx(type) and StopSfx(type).
    static std::function<void(SoundType)> playSfx;
    static std::function<void(SoundType)> stopSfx;
    // Stops the narration and opens the current story again at its first page
    // (StoryManager::OpenStory with its storyNO).
    static std::function<void()> replayStory;
    // LocalizationService: the selected language (English when there is no service).
    static std::function<Localization::Language()> language;

    // Puts every hook back to its default.
    static void Reset();
};

}  // namespace Nomvale::UI::Story
