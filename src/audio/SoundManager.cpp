/*
 * Turns requests for music, effects and speech into clips on three audio sources. Each request is
 * tested against a stored setting, resolved to a clip through the content handed to UseContent,
 * and started. A mini-game instruction is first mapped from the story manager's position to the
 * game page it belongs to, and ends by telling listeners how long the hippo speaks. Speech that
 * starts later is guarded by shared state: mpl for the delayed second instruction clip, clips_ for
 * the asynchronous steps. Whoever stops speech changes that state, and the late step tests it when
 * it wakes.
 */
#include "audio/SoundManager.h"

#include <charconv>
#include <string>

#include "audio/SpokenLanguage.h"
#include "audio/StoryPosition.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/serialize/FieldVisitor.h"
#include "story/content/ContentConventions.h"

namespace Nomvale {

platform::Event<bool, float> SoundManager::onHippospeking;
platform::Ref<SoundManager> SoundManager::inst;

namespace {

// Invoke and CancelInvoke find the pending call by this name, so both must use the same constant.
constexpr const char* kSecondClipCall = "PlayMyPlateLearningSecond";

// Shortest text that reads back as the same float ("3.5", "0.25").
std::string Text(float value) {
    // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
    // The shortest form of a float fits easily in 32 characters.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A missing clip counts as 0 seconds, so sums and delays built from it stay valid.
float LengthOf(const platform::AudioClip* clip) { return clip ? clip->lengthSeconds : 0.0f; }

}  // namespace

void SoundManager::visitFields(platform::FieldVisitor& v) {
    v("vocalSource", vocalSource);
    v("bgSource", bgSource);
    v("sfxSource", sfxSource);
    v("lowerVolume", lowerVolume);
}

void SoundManager::UseContent(const ContentSet& content) {
    UseContent(content.soundData, &content.soundObject, &content.foodInfoData);
}

void SoundManager::UseContent(const StorySoundData& fixedClips, const StorySoundObject* stories,
                              const FoodInfoSoundData* foodInfo) {
    soundData = fixedClips;
    soundObject = stories;
    foodInfoData = foodInfo;
}

// The assignment is unconditional: if a second manager is created, inst refers to that one from
// then on.
void SoundManager::OnCreated() {
    Behaviour::OnCreated();
    inst = this;
}

void SoundManager::Start() {
    // Storing the Sound key is also what marks the first run as done, so later starts keep the
    // player's choice. Only this key is tested: a store that has it but lacks "Vocal" is left as
    // it is.
    if (!engine().settings().HasKey(kSoundKey)) {
        isSoundEnabled(true);
        isVocalEnabled(true);
    }
}

bool SoundManager::isSoundEnabled() const { return engine().settings().GetFloat(kSoundKey, 0) != 0; }
void SoundManager::isSoundEnabled(bool on) { engine().settings().SetFloat(kSoundKey, on ? 1.0f : 0.0f); }
bool SoundManager::isVocalEnabled() const { return engine().settings().GetFloat(kVocalKey, 0) != 0; }
void SoundManager::isVocalEnabled(bool on) { engine().settings().SetFloat(kVocalKey, on ? 1.0f : 0.0f); }

const platform::AudioClip* SoundManager::SfxClip(SoundType type) const {
    switch (type) {
        case SoundType::Water:
            return soundData.water;
        case SoundType::ButtonClick:
            return soundData.buttonClick;
        case SoundType::Eating:
            return soundData.hippoEatingSound;
        case SoundType::BeepStorySelection:
            return soundData.BeepStorySelection;
        case SoundType::Refused:
            return soundData.refused;
        case SoundType::Giggle:
            return soundData.giggle;
        case SoundType::Chime:
            return soundData.chime;
        case SoundType::Celebration:
            return soundData.celebration;
        default:
            return nullptr;
    }
}

void SoundManager::PlaySfx(SoundType type) {
    if (!isSoundEnabled()) return;
    const platform::AudioClip* clip = SfxClip(type);
    if (!clip) return;
    if (platform::AudioSource* sfx = sfxSource.get()) sfx->PlayOneShot(clip);
}

// Works with "Sound" off too, so an effect started before the setting changed can still be
// stopped.
void SoundManager::StopSfx(SoundType type) {
    if (platform::AudioSource* sfx = sfxSource.get()) sfx->StopClip(SfxClip(type));
}

void SoundManager::PlayBGSound(SoundType type) {
    if (!isSoundEnabled()) return;
    platform::AudioSource* bg = bgSource.get();
    const bool playing = bg && bg->isPlaying();
    // Both conditions matter: once the source has stopped, a request for the same type must start
    // it again.
    if (playing && type == currentBgSound) return;
    currentBgSound = type;
    const platform::AudioClip* clip = nullptr;
    switch (type) {
        case SoundType::StoryBg:
            // Compares the clip itself, because currentBgSound is public and may not match what
            // the source holds. By now currentBgSound has been set to StoryBg, so the record
            // agrees with the music again.
            if (playing && bg->clip() == soundData.storyBg) return;
            clip = soundData.storyBg;
            break;
        case SoundType::BG:
            clip = soundData.musicBg;
            break;
        default:
            return;
    }
    if (!bg) return;
    bg->setClip(clip);
    bg->Play();
    bg->setLoop(true);
}

// Switching the setting off only stores a value. Music already playing goes on until this is
// called.
void SoundManager::StopBgSounds() {
    currentBgSound = SoundType::none;
    if (platform::AudioSource* bg = bgSource.get()) bg->Stop();
}

void SoundManager::StopStorySound() {
    if (platform::AudioSource* vocal = vocalSource.get()) {
        vocal->Stop();
        vocal->setLoop(false);
    }
    // Clearing mpl is what silences a second instruction clip still waiting, since the delayed
    // call itself is not cancelled here. If the first clip lasts 4 s and speech is stopped after 2
    // s, the call still runs at 4 s, finds mpl false and plays nothing.
    mpl = false;
}

void SoundManager::PlayVoiceOnce(const platform::AudioClip* clip) {
    if (platform::AudioSource* vocal = vocalSource.get()) vocal->PlayOneShot(clip);
}

const StoryWiseSoundData* SoundManager::Story(int story) const {
    // soundObject is null until UseContent supplies it. The sign is tested before the cast to an
    // unsigned index. The pointer returned refers into the content, which owns the record.
    if (soundObject && story >= 0 && static_cast<std::size_t>(story) < soundObject->storyWiseData.size())
        return &soundObject->storyWiseData[static_cast<std::size_t>(story)];
    platform::Log::Warning("SoundManager: no sound content for story " + std::to_string(story));
    return nullptr;
}

const GameSoundData* SoundManager::Page(int story, int page) const {
    const StoryWiseSoundData* record = Story(story);
    // Story() has already logged its warning, so an unknown story gives one message, not two.
    if (!record) return nullptr;
    if (page >= 0 && static_cast<std::size_t>(page) < record->GameSounds.size())
        return &record->GameSounds[static_cast<std::size_t>(page)];
    platform::Log::Warning("SoundManager: no sound content for page " + std::to_string(page) + " of story " +
                           std::to_string(story));
    return nullptr;
}

void SoundManager::PlayStorySound(int storyNO, int pageNo) {
    // With "Vocal" off this returns before StopStorySound, so speech under way is not touched. The
    // mini-game overload stops it first.
    if (!isVocalEnabled()) return;
    platform::Log::Info("Story sound : " + std::to_string(storyNO) + " Page : " + std::to_string(pageNo));
    StopStorySound();
    // The closing page's clip is kept in the story record and not in GameSounds, so it must be
    // picked out before Page() looks for a page record.
    if (pageNo == kClosingPage) {
        if (const StoryWiseSoundData* record = Story(storyNO)) PlayVoiceOnce(record->thankYouPage);
    } else if (const GameSoundData* page = Page(storyNO, pageNo)) {
        PlayVoiceOnce(page->storyVocal);
    }
}

// Examples: (2, 3) gives story 2, page 2; (2, 0) gives story 1, page 3; (0, 0) wraps to story 3,
// page 3. Nothing is range-checked here; Story() and Page() reject bad numbers.
SoundManager::GamePage SoundManager::GamePageOf(int storyNO, int pageNO) {
    if (pageNO == 0) return {storyNO == 0 ? kStoryCount - 1 : storyNO - 1, kGamePageCount - 1};
    return {storyNO, pageNO - 1};
}

// The position is read at the moment of the call. When none is published, speech already playing
// goes on.
void SoundManager::PlayStorySound(GameSounds soundEnum) {
    if (const std::optional<StoryPosition> at = CurrentStoryPosition()) {
        PlayStorySound(soundEnum, at->storyNO, at->pageNO);
        return;
    }
    platform::Log::Warning("SoundManager: no story manager tells the story and page of the voice-over");
}

void SoundManager::PlayStorySound(GameSounds soundEnum, int storyNO, int pageNO) {
    // The order of the guards decides what a refused call still does. In a language without voice
    // clips nothing changes; with "Vocal" off the running speech is stopped but nothing new
    // starts. An unsupported locale throws from here to the caller.
    if (!LanguageCanBeVoiced()) return;
    StopStorySound();
    if (!isVocalEnabled()) return;
    const GamePage at = GamePageOf(storyNO, pageNO);

    float speaking = 0;
    switch (soundEnum) {
        case GameSounds::GobbleSession:
            if (at.page != kClosingPage)
                if (const GameSoundData* page = Page(at.story, at.page)) PlayVoiceOnce(page->gobbleSessionClip);
            // This session has no second clip and returns without raising onHippospeking.
            CancelInvoke(kSecondClipCall);
            return;
        case GameSounds::MyPlateLearning: {
            // Must come before mpl is set again: a call left from an earlier instruction would
            // otherwise pass the mpl test and play the new second clip too early.
            CancelInvoke(kSecondClipCall);
            mpl = true;
            const GameSoundData* page = Page(at.story, at.page);
            if (!page) return;
            const platform::AudioClip* first = page->marbleSessionClip.empty() ? nullptr : page->marbleSessionClip[0];
            PlayVoiceOnce(first);
            speaking = LengthOf(first);
            if (page->marbleSessionClip.size() >= 2) {
                sceond = page->marbleSessionClip[1];
                // The delay is the first clip's length, so the second follows directly after it.
                // With clips of 3.5 s and 2.25 s the call runs after 3.5 s and listeners are told
                // 5.75 s. With a single clip sceond keeps its old value, but no call is left to
                // play it.
                Invoke(kSecondClipCall, LengthOf(first), [this] { PlayMyPlateLearningSecond(); });
                speaking += LengthOf(sceond);
            }
            platform::Log::Info("length: " + Text(speaking));
            break;
        }
        case GameSounds::BalancedMeal: {
            CancelInvoke(kSecondClipCall);
            // The intro belongs to the whole story, so only at.story is used. Without a record or
            // an intro clip the event is still raised, with 0 seconds.
            const StoryWiseSoundData* story = Story(at.story);
            const std::vector<const platform::AudioClip*>* intro =
                story ? &story->balancedMealSoundData.introVo : nullptr;
            const platform::AudioClip* first = (intro && !intro->empty()) ? (*intro)[0] : nullptr;
            PlayVoiceOnce(first);
            speaking = LengthOf(first);
            platform::Log::Info("length: " + Text(speaking));
            mpl = true;
            break;
        }
        default:
            return;
    }
    if (onHippospeking.HasSubscribers()) {
        onHippospeking.Raise(true, speaking);
        platform::Log::Info("calling action");
    }
}

void SoundManager::PlayMyPlateLearningSecond() {
    // "Vocal" is read again because the player may have switched it off during the first clip.
    if (isVocalEnabled() && mpl) PlayVoiceOnce(sceond);
}

// The current clips_ is passed by value as a ticket, to be compared when the delay ends. Unlike
// PlayMarbleVO, there is no language test.
void SoundManager::PlayClip(const platform::AudioClip* clip, int delay) { PlayClipAfter(this, clip, delay, clips_); }

void SoundManager::StopClips() {
    // A clip that started waiting at count 5 finds 6 and gives up. Only inequality is tested, so
    // wrapping round does no harm. Stopping sfxSource also cuts button and game effects playing on
    // it.
    ++clips_;
    if (platform::AudioSource* sfx = sfxSource.get()) sfx->Stop();
}

void SoundManager::PlayMarbleVO(const platform::AudioClip* clip, int delay) {
    // The null test is needed here because the log line and the asynchronous step both read the
    // clip's fields.
    if (!LanguageCanBeVoiced() || !clip) return;
    platform::Log::Info("Playing marble vo : " + clip->name + ", Len : " + Text(clip->lengthSeconds));
    PlayMarbleVOAfter(this, clip, delay, clips_);
}

// Static, with a Ref held by value, because the manager may be destroyed during the wait. It is
// looked up only after the delay, and "Vocal" is read then too, so switching it off meanwhile
// keeps the clip silent. The clip pointer must stay valid throughout.
platform::Task SoundManager::PlayClipAfter(platform::Ref<SoundManager> self, const platform::AudioClip* clip, int delay,
                                           unsigned clips) {
    if (delay > 0) co_await platform::DelayMs(delay);
    SoundManager* m = self.get();
    if (!m || m->clips_ != clips || !m->isVocalEnabled()) co_return;
    if (platform::AudioSource* sfx = m->sfxSource.get()) sfx->PlayOneShot(clip);
}

platform::Task SoundManager::PlayMarbleVOAfter(platform::Ref<SoundManager> self, const platform::AudioClip* clip,
                                               int delay, unsigned clips) {
    if (delay > 0) co_await platform::DelayMs(delay);
    SoundManager* m = self.get();
    if (!m || m->clips_ != clips || !m->isVocalEnabled()) co_return;
    if (platform::AudioSource* sfx = m->sfxSource.get()) sfx->PlayOneShot(clip);
    // Volume is lowered only if speech is playing at this moment; narration that begins later is
    // not lowered.
    if (platform::AudioSource* vocal = m->vocalSource.get(); vocal && vocal->isPlaying())
        vocal->setVolume(m->lowerVolume);

    // Waits out the clip in whole milliseconds: 3.5 s becomes 3500.
    co_await platform::DelayMs(static_cast<int>(clip->lengthSeconds * 1000.0f));
    // i takes the 50 values 1, 6, ... 246. With lowerVolume at 0.2 the volume climbs from 0.2032
    // to 0.9872.
    for (int i = 1; i <= 250; i += 5) {
        // The manager is fetched anew after each wait. clips_ is not compared here: leaving early
        // after StopClips would keep the narration at the lowered volume.
        m = self.get();
        if (!m) co_return;
        if (platform::AudioSource* vocal = m->vocalSource.get())
            vocal->setVolume(m->lowerVolume + (1.0f - m->lowerVolume) / 250.0f * static_cast<float>(i));
        co_await platform::DelayMs(1);
    }
}

}  // namespace Nomvale
