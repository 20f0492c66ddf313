/*
 * Mixes up to kMaxVoices clips into one stereo block and hands out ids by which the main thread
 * controls them. start() fills a free slot, mix() has mixVoice() pull samples through
 * nextSamples() until the block is full or the voice ends, and collect() or stop() empties the
 * slot. The slot table is shared under mutex_; the ended flag is how the mixing side tells the
 * main thread that a slot can be released.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

// Call with mutex_ held. The generation tells a slot's users apart: if slot 3 was started as
// generation 5 and is then reused as 6, the old id finds nothing. A voice that has ended is still
// found until its slot is emptied, so callers check the ended flag themselves.
AudioMixer::Voice* AudioMixer::find(VoiceId voice) {
    if (voice.slot < 0 || voice.slot >= kMaxVoices) return nullptr;
    Voice& v = voices_[static_cast<std::size_t>(voice.slot)];
    return (v.clip && v.generation == voice.generation) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId voice) const { return const_cast<AudioMixer*>(this)->find(voice); }

AudioMixer::VoiceId AudioMixer::start(std::shared_ptr<const DecodedClip> clip, float gain, bool loop) {
    if (!clip || clip->frames() == 0) return {};
    std::unique_ptr<ClipStream> stream;
    if (clip->streamed()) {
        // The file is opened before the lock is taken, as mix() would otherwise wait for the disk.
        stream = std::make_unique<ClipStream>(clip->streamFile, clip->sampleRate);
        if (!stream->error().empty() || stream->channels() != clip->channels) {
            Log::Error("Cannot play " + clip->streamFile.string() + ": " +
                       (stream->error().empty() ? std::string("the file changed") : stream->error()));
            return {};
        }
    }
    const float g = std::clamp(gain, 0.0f, 1.0f);
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        Voice& v = voices_[slot];
        if (v.clip || keep_[slot] || streams_[slot]) continue;
        // The raw pointers stay good after the moves below, because moving a smart pointer does
        // not move the object it owns.
        v.clip = clip.get();
        v.stream = stream.get();
        v.frame = 0;
        v.gain = g;
        // Gain and target start equal, so a new voice has no ramp and its first sample is at full
        // requested gain.
        v.target = g;
        v.loop = loop;
        v.ended = false;
        ++v.generation;
        keep_[slot] = std::move(clip);
        streams_[slot] = std::move(stream);
        warnedFull_ = false;
        return {i, v.generation};
    }
    if (!warnedFull_)
        Log::Warning("Too many sounds at once (" + std::to_string(kMaxVoices) +
                     "): new sounds are not played until one ends");
    warnedFull_ = true;
    return {};
}

void AudioMixer::stop(VoiceId voice) {
    std::shared_ptr<const DecodedClip> released;
    std::unique_ptr<ClipStream> closed;
    {
        std::lock_guard lock(mutex_);
        Voice* v = find(voice);
        if (!v) return;
        v->clip = nullptr;
        v->stream = nullptr;
        released = std::move(keep_[static_cast<std::size_t>(voice.slot)]);
        closed = std::move(streams_[static_cast<std::size_t>(voice.slot)]);
    }
}  // the samples are freed and the stream closed here, outside the lock

void AudioMixer::setGain(VoiceId voice, float gain) {
    std::lock_guard lock(mutex_);
    // Only the target changes here; mixVoice() walks the gain to it during the next block.
    if (Voice* v = find(voice)) v->target = std::clamp(gain, 0.0f, 1.0f);
}

void AudioMixer::setLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->loop = loop;
}

bool AudioMixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v && !v->ended;
}

long long AudioMixer::position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    // For a looping voice this is the place within the current pass, as the frame count goes back
    // to 0 at each wrap.
    return v && !v->ended ? static_cast<long long>(v->frame) : -1;
}

int AudioMixer::playingVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip && !v.ended; }));
}

void AudioMixer::collect() {
    // Declared before the locked block so that the samples and streams taken out of the slots are
    // destroyed after the mutex is released.
    std::array<std::shared_ptr<const DecodedClip>, kMaxVoices> released;
    std::array<std::unique_ptr<ClipStream>, kMaxVoices> closed;
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            Voice& v = voices_[i];
            if (v.clip && v.ended) v.clip = nullptr;
            if (v.clip) continue;
            v.stream = nullptr;
            released[i] = std::move(keep_[i]);
            closed[i] = std::move(streams_[i]);
        }
    }
}

// May return fewer frames than asked, so mixVoice() calls it repeatedly. A looping 1000-frame clip
// at frame 900, asked for 256, gives 100 frames; the next call wraps to 0 and gives the other 156.
// In-memory clips are returned as a view of their own samples, without a copy.
std::span<const std::int16_t> AudioMixer::nextSamples(Voice& v, std::size_t frames) {
    const DecodedClip& c = *v.clip;
    const auto channels = static_cast<std::size_t>(c.channels);
    if (!v.stream) {
        const std::size_t length = c.frames();
        if (v.frame >= length) {
            if (!v.loop) return {};
            v.frame = 0;
        }
        const std::size_t n = std::min(frames, length - v.frame);
        const std::span<const std::int16_t> piece(c.samples.data() + v.frame * channels, n * channels);
        v.frame += n;
        return piece;
    }
    if (v.stream->atEnd()) {
        // A stream that cannot start over, or has nothing in it, ends even when looping.
        if (!v.loop || v.frame == 0 || !v.stream->rewind()) return {};
        v.frame = 0;
    }
    // The 2048 samples of scratch_ hold 1024 stereo or 2048 mono frames, so a larger block takes
    // several reads. Each read overwrites the previous piece, which must be mixed by then.
    const std::size_t n = std::min(frames, scratch_.size() / channels);
    const std::size_t got = v.stream->read(std::span(scratch_).first(n * channels));
    v.frame += got;
    return {scratch_.data(), got * channels};
}

void AudioMixer::mixVoice(Voice& v, std::span<float> stereo) {
    constexpr float kScale = 1.0f / 32768.0f;
    const std::size_t frames = stereo.size() / 2;
    const bool mono = v.clip->channels == 1;
    float g = v.gain;
    // mix() turns away blocks of less than one frame, so this never divides by zero. Going from
    // gain 1 to 0.5 over 512 frames adds about -0.00098 a frame.
    const float step = (v.target - v.gain) / static_cast<float>(frames);
    std::size_t i = 0;
    while (i < frames) {
        const std::span<const std::int16_t> piece = nextSamples(v, frames - i);
        if (piece.empty()) {
            v.ended = true;
            break;
        }
        const std::int16_t* s = piece.data();
        const std::size_t n = mono ? piece.size() : piece.size() / 2;
        for (std::size_t k = 0; k < n; ++k, ++i) {
            g += step;
            const float scale = g * kScale;
            if (mono) {
                const float x = static_cast<float>(s[k]) * scale;
                stereo[2 * i] += x;
                stereo[2 * i + 1] += x;
            } else {
                stereo[2 * i] += static_cast<float>(s[2 * k]) * scale;
                stereo[2 * i + 1] += static_cast<float>(s[2 * k + 1]) * scale;
            }
        }
    }
    // Sets the exact target, dropping the rounding error the added steps have built up.
    v.gain = v.target;
    // A voice that has played its last frame ends now, not one block later.
    if (!v.loop && (v.stream ? v.stream->atEnd() : v.frame >= v.clip->frames())) v.ended = true;
}

void AudioMixer::mix(std::span<float> stereo) {
    // Voices are only added to the block, so it must start as silence; this is also what a held
    // mixer puts out.
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    if (stereo.size() < 2 || held()) {  // not one whole frame, or held
        peak_.store(0, std::memory_order_relaxed);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_)
            if (v.clip && !v.ended) mixVoice(v, stereo);
    }
    float loudest = 0;
    for (float& x : stereo) {
        // Clamped after all voices are summed: two samples of 0.8 add up to 1.6 and leave as 1.
        // This needs no lock, as it touches only the caller's block.
        x = std::clamp(x, -1.0f, 1.0f);
        loudest = std::max(loudest, std::fabs(x));
    }
    peak_.store(loudest, std::memory_order_relaxed);
}

}  // namespace platform
