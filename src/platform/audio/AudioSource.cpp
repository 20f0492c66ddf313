/*
 * Plays one main clip plus any number of overlapping one-shots, each as a voice in the
 * AudioSystem's mixer. The source keeps only voice ids, which may outlive their voices because the
 * mixer ignores stale ones. Play() and PlayOneShot() both go through startVoice(), and the system
 * pointer fetched in OnCreated() must be there for anything to sound.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/assets/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/serialize/FieldVisitor.h"

namespace platform {

// Covers a source destroyed without OnDestroyed(), which clears system_ and so keeps forget() from
// being called twice.
AudioSource::~AudioSource() {
    if (system_) system_->forget(*this);
}

void AudioSource::visitFields(FieldVisitor& v) {
    v("clip", clip_);
    v("volume", volume_);
    v("loop", loop_);
    v("playOnAwake", playOnAwake_);
}

void AudioSource::OnCreated() {
    system_ = engine().system<AudioSystem>();
    if (system_) system_->remember(*this);
}

void AudioSource::OnEnabled() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() {
    // Stop() reaches the mixer through system_, so it has to run before the pointer is cleared.
    Stop();
    if (system_) system_->forget(*this);
    system_ = nullptr;
}

// Clamped on reading as well, since volume_ is also handed to the FieldVisitor and not set by
// setVolume() alone.
float AudioSource::volume() const { return std::clamp(volume_, 0.0f, 1.0f); }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!system_) return;
    AudioMixer& m = system_->mixer();
    m.setGain(main_, volume_);
    // Each one-shot keeps its own scale: at volume 0.5, one played with scale 0.4 gets gain 0.2.
    for (const OneShot& s : oneShots_) m.setGain(s.voice, volume_ * s.scale);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (system_) system_->mixer().setLoop(main_, loop);
}

void AudioSource::setClip(const AudioClip* clip) {
    if (clip == clip_) return;
    // The main voice must always belong to clip_, because playbackSeconds() and playingClips()
    // report it under that clip. The new clip stays silent until Play().
    stopMain();
    clip_ = clip;
}

AudioMixer::VoiceId AudioSource::startVoice(const AudioClip& clip, float gain, bool loop) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Cannot play \"" + clip.name + "\" on an inactive or disabled audio source: " + toString());
        return {};
    }
    if (!system_) return {};
    return system_->mixer().start(system_->decoded(clip), gain, loop);
}

void AudioSource::Play() {
    if (!clip_) return;
    stopMain();
    main_ = startVoice(*clip_, volume(), loop_);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) return;
    // Ended one-shots are dropped here, which keeps the list from growing with every sound played.
    forgetEndedOneShots();
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    const AudioMixer::VoiceId voice = startVoice(*clip, volume() * scale, false);
    if (voice.valid()) oneShots_.push_back({voice, clip, scale});
}

void AudioSource::Stop() {
    stopMain();
    if (system_)
        for (const OneShot& s : oneShots_) system_->mixer().stop(s.voice);
    oneShots_.clear();
}

void AudioSource::StopClip(const AudioClip* clip) {
    if (!clip) return;
    if (clip == clip_) stopMain();
    // Stops every overlapping one-shot of this clip and leaves those of other clips playing.
    std::erase_if(oneShots_, [&](const OneShot& s) {
        if (s.clip != clip) return false;
        if (system_) system_->mixer().stop(s.voice);
        return true;
    });
}

void AudioSource::stopMain() {
    if (system_ && main_.valid()) system_->mixer().stop(main_);
    main_ = {};
}

void AudioSource::forgetEndedOneShots() {
    if (!system_) return;
    const AudioMixer& m = system_->mixer();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !m.isPlaying(s.voice); });
}

bool AudioSource::isPlaying() const {
    if (!system_) return false;
    const AudioMixer& m = system_->mixer();
    if (m.isPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return m.isPlaying(s.voice); });
}

// The main voice is asked first, then the one-shots from newest to oldest, and the first still
// playing answers. 24000 frames at a rate of 48000 Hz give 0.5 seconds; -1 means the clip is not
// playing here.
double AudioSource::playbackSeconds(const AudioClip* clip) const {
    if (!system_ || !clip) return -1;
    const AudioMixer& m = system_->mixer();
    long long frames = clip == clip_ ? m.position(main_) : -1;
    for (auto s = oneShots_.rbegin(); frames < 0 && s != oneShots_.rend(); ++s)
        if (s->clip == clip) frames = m.position(s->voice);
    return frames < 0 ? -1 : static_cast<double>(frames) / system_->sampleRate();
}

// Lists one entry per playing voice, main first, so a clip with two one-shots running appears
// twice.
std::vector<const AudioClip*> AudioSource::playingClips() const {
    std::vector<const AudioClip*> clips;
    if (!system_) return clips;
    const AudioMixer& m = system_->mixer();
    if (clip_ && m.isPlaying(main_)) clips.push_back(clip_);
    for (const OneShot& s : oneShots_)
        if (m.isPlaying(s.voice)) clips.push_back(s.clip);
    return clips;
}

// Gives text such as "a+b volume=0.5", or "none volume=1" when nothing plays.
std::string AudioSource::describe() const {
    std::string names;
    for (const AudioClip* c : playingClips()) names += (names.empty() ? "" : "+") + c->name;
    char vol[32];
    std::snprintf(vol, sizeof vol, "%g", static_cast<double>(volume()));
    return (names.empty() ? std::string("none") : names) + " volume=" + vol;
}

}  // namespace platform
