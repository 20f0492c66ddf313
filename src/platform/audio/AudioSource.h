#pragma once
// A component that plays sounds: an assigned clip (Play, optionally looping) and any number
// of one-shots on top of it (PlayOneShot), all at the source's volume. The game's sound
// manager keeps three of these (music, voice, effects).
//
// Playing state: isPlaying() is true while the assigned clip or any one-shot still plays.
// One-shots count because spoken lines are started as one-shots and the game lowers the
// music while a voice source plays. Stop() ends both.
//
// Lifecycle: a source plays only while it is active and enabled; becoming inactive or
// disabled stops it, and so does its destruction. Without an installed audio system
// (installAudio) a source plays nothing and reports not playing.
//
// Editor fields: "clip" (the assigned clip), "volume" (0..1), "loop", "playOnAwake" (Play
// each time the source becomes enabled). Playback runs on the engine's real time: the
// global time scale does not slow or freeze it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioClip;
class AudioSystem;

class AudioSource final : public Component {
public:
    ~AudioSource() override;
    void visitFields(FieldVisitor& v) override;

    // The assigned clip. Assigning a different clip stops the assigned clip's playback
    // (one-shots go on); Play() then starts the new one.
    const AudioClip* clip() const { return clip_; }
    void setClip(const AudioClip* clip);

    // Plays the assigned clip from its start, restarting it if it plays; one-shots go on.
    // No clip: nothing happens. On an inactive or disabled source: a warning, nothing plays.
    void Play();
    // Plays `clip` once, on top of whatever the source plays, at volume × volumeScale.
    // It ignores the loop flag and keeps playing when the assigned clip is changed.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    // Stops the assigned clip and every one-shot.
    void Stop();
    // Stops the one-shots of `clip` only (and the assigned clip when it is `clip`).
    void StopClip(const AudioClip* clip);
    bool isPlaying() const;

    // Loop flag of the assigned clip; changing it applies to the clip already playing.
    bool loop() const { return loop_; }
    void setLoop(bool loop);

    // Volume 0..1 (clamped), applied at once to everything the source plays.
    float volume() const;
    void setVolume(float volume);

    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Seconds of `clip` played so far, as mixed (the assigned clip, or the latest one-shot
    // of it), or -1 when the source does not play it.
    double playbackSeconds(const AudioClip* clip) const;

    // What it plays now: the assigned clip first (if playing), then the one-shots in the
    // order they started.
    std::vector<const AudioClip*> playingClips() const;
    // One line for diagnostics and the automation driver's state: the names of the clips it
    // plays joined by "+", or "none", then the volume, e.g. "storyMusic volume=0.15".
    std::string describe() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    struct OneShot {
        AudioMixer::VoiceId voice;
        const AudioClip* clip;
        float scale;
    };

    AudioMixer::VoiceId startVoice(const AudioClip& clip, float gain, bool loop);
    void stopMain();
    void forgetEndedOneShots();

    const AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;

    AudioSystem* system_ = nullptr;  // set while created; systems outlive the scene
    AudioMixer::VoiceId main_;
    std::vector<OneShot> oneShots_;
};

}  // namespace platform
