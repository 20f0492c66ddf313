#pragma once
// The single audio player of the game. Three sources: music (bgSource, looping), voice
// (vocalSource: story narration, the closing page, mini-game instructions) and effects
// (sfxSource: button and game effects, short voice clips, marble voice-overs). Two stored
// settings govern them: "Sound" (music and effects) and "Vocal" (everything spoken),
// floats 1 or 0 in the engine's settings store, read on every access; a missing key
// reads off. On the first run (no "Sound" key) both are stored on just before the
// manager's first frame. Spoken mini-game instructions and marble voice-overs play only
// while the game speaks English (SpokenLanguage.h).
//
// Every other part reaches the manager through `inst`, set when it is created and testing
// absent once it is destroyed. When a plate-game instruction starts, onHippospeking tells
// listeners (true, seconds the hippo will speak).
//
// Content: the fixed clips (soundData), the per-story content (soundObject) and the
// collection-screen voice-overs (foodInfoData) come from the content records; hand them
// over with UseContent() after the scene is awake and before the first frame. Story or
// page numbers without a record, and missing clips, play nothing.
//
// Editor fields: "vocalSource", "bgSource", "sfxSource" (AudioSource components),
// "lowerVolume" (0..1, the voice volume while a marble voice-over plays).
// Times: clip lengths in seconds; PlayClip/PlayMarbleVO delays in milliseconds of real time.
// Main thread only; PlayClip and PlayMarbleVO run on as asynchronous steps.

#include <string_view>

#include "platform/assets/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"
#include "platform/schedule/Task.h"
#include "story/content/ContentSet.h"
#include "story/content/FoodInfoSoundData.h"
#include "story/content/GameSounds.h"
#include "story/content/SoundType.h"
#include "story/content/StorySoundData.h"
#include "story/content/StorySoundObject.h"

namespace Nomvale {

class SoundManager : public platform::Behaviour {
public:
    static constexpr std::string_view kSoundKey = "Sound";
    static constexpr std::string_view kVocalKey = "Vocal";

    void visitFields(platform::FieldVisitor& v) override;

    platform::Ref<platform::AudioSource> bgSource;
    platform::Ref<platform::AudioSource> sfxSource;
    const StorySoundObject* soundObject = nullptr;
    const FoodInfoSoundData* foodInfoData = nullptr;
    SoundType currentBgSound = SoundType::none;
    // (speaking, seconds): a hippo starts speaking for that long.
    static platform::Event<bool, float> onHippospeking;
    static platform::Ref<SoundManager> inst;
    // True while a plate-game instruction is current; gates its delayed second clip.
    bool mpl = false;

    // Takes the content records (which must outlive the manager): soundData is copied,
    // soundObject and foodInfoData point into `content`.
    void UseContent(const ContentSet& content);
    void UseContent(const StorySoundData& fixedClips, const StorySoundObject* stories,
                    const FoodInfoSoundData* foodInfo);

    // The "Sound" and "Vocal" settings.
    bool isSoundEnabled() const;
    void isSoundEnabled(bool on);
    bool isVocalEnabled() const;
    void isVocalEnabled(bool on);

    // An effect on sfxSource (Water, ButtonClick, Eating, BeepStorySelection, Refused,
    // Giggle, Chime, Celebration); needs "Sound".
    void PlaySfx(SoundType type);
    // Stops that effect wherever it plays on sfxSource; the other sounds go on.
    void StopSfx(SoundType type);
    // The effect's clip (nullptr for music, none or a clip the content lacks).
    const platform::AudioClip* SfxClip(SoundType type) const;
    // Looping music (BG, StoryBg) on bgSource; needs "Sound". The music already playing
    // for the same type, or storyBg already playing, is not restarted.
    void PlayBGSound(SoundType type);
    void StopBgSounds();
    // Narration of a story page (pageNo 4: the closing page) on vocalSource; needs "Vocal".
    void PlayStorySound(int storyNO, int pageNo);
    // The opening voice-over of a mini-game, for the story manager's current story and
    // page; needs English and "Vocal".
    void PlayStorySound(GameSounds soundEnum);
    // The same for an explicit story manager position (storyNO 0..3, pageNO 0..4).
    void PlayStorySound(GameSounds soundEnum, int storyNO, int pageNO);
    // The second instruction clip of the current plate game (run by a delayed call).
    void PlayMyPlateLearningSecond();
    void StopStorySound();
    // Plays `clip` once on sfxSource after `delay` ms if "Vocal" is on; the caller does not
    // wait (with 0 the clip starts before the call returns).
    void PlayClip(const platform::AudioClip* clip, int delay);
    // A marble voice-over on sfxSource after `delay` ms (English and "Vocal" only): the
    // narration is lowered to lowerVolume while the clip plays, then raised again in 50
    // steps one frame apart, to lowerVolume + (1 - lowerVolume) * 0.984.
    void PlayMarbleVO(const platform::AudioClip* clip, int delay);
    // Silences the spoken clips: stops what sfxSource plays and drops the PlayClip and
    // PlayMarbleVO clips still waiting for their delay (a narration lowered by a marble
    // voice-over is still raised again).
    void StopClips();

    // The game page a mini-game instruction belongs to, from the story manager's position:
    // page pageNO - 1 of story storyNO; position page 0 means the last game page (3) of the
    // story before (story 3 before story 0).
    struct GamePage {
        int story;
        int page;
        bool operator==(const GamePage&) const = default;
    };
    static GamePage GamePageOf(int storyNO, int pageNO);

    void OnCreated() override;
    void Start() override;

private:
    static platform::Task PlayClipAfter(platform::Ref<SoundManager> self, const platform::AudioClip* clip, int delay,
                                        unsigned clips);
    static platform::Task PlayMarbleVOAfter(platform::Ref<SoundManager> self, const platform::AudioClip* clip,
                                            int delay, unsigned clips);
    // The record of a story and game page, or nullptr (with a warning) when there is none.
    const StoryWiseSoundData* Story(int story) const;
    const GameSoundData* Page(int story, int page) const;
    void PlayVoiceOnce(const platform::AudioClip* clip);

    platform::Ref<platform::AudioSource> vocalSource;
    StorySoundData soundData;
    float lowerVolume = 0.2f;
    const platform::AudioClip* sceond = nullptr;
    unsigned clips_ = 0;  // bumped by StopClips: a waiting clip that finds another value stays silent
};

}  // namespace Nomvale
