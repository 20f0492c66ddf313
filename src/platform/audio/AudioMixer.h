#pragma once
// Adds up the voices that play at a time into interleaved stereo float frames. A voice is
// one playing decoded clip with its gain and loop flag; AudioSource starts and stops them.
//
// Threads: start/stop/setGain/setLoop/isPlaying/collect are called on the main thread;
// mix() is called by the device, on SDL's audio thread or (null device) on the main
// thread. They meet under one short mutex: the main thread holds it for a few field writes,
// mix() for one block. mix() allocates and frees nothing of its own: voices sit in a fixed
// table and the main thread keeps the clips' samples alive until collect() or stop()
// releases them. A streamed clip gets a ClipStream of its own for each voice (opened by
// start()), which mix() reads from, decoding the file as it plays; a looping one rewinds
// at its end (the decoder's few allocations of a rewind happen there).
//
// Units: gains are linear factors (0 silent, 1 as recorded); frames are one sample per
// channel at the device rate. A gain change is ramped over one mixed block, so ducking
// and volume changes do not click.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "platform/audio/ClipDecoder.h"
#include "platform/audio/ClipStream.h"

namespace platform {

class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;

    // A started voice. Stays valid after the voice ends: it then reports not playing.
    struct VoiceId {
        int slot = -1;
        std::uint32_t generation = 0;
        bool valid() const { return slot >= 0; }
    };

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Starts `clip` from its first frame. An invalid id when the clip has no samples, its
    // stream cannot be opened (an error says why) or all voices are busy (a warning says
    // so, once until a start succeeds again).
    VoiceId start(std::shared_ptr<const DecodedClip> clip, float gain, bool loop);
    void stop(VoiceId voice);
    void setGain(VoiceId voice, float gain);
    void setLoop(VoiceId voice, bool loop);
    // True from start() until the voice is stopped or a non-looping voice has mixed its
    // last frame.
    bool isPlaying(VoiceId voice) const;
    // Frames of its clip a playing voice has mixed so far (its playback position at the
    // mixer; the speaker is behind it by the device's buffer), or -1 when it does not play.
    long long position(VoiceId voice) const;
    // Frees the voices that ended (main thread, once a frame).
    void collect();

    // Mixes the next block into `stereo` (two floats a frame), replacing its contents, and
    // advances every playing voice by that many frames.
    void mix(std::span<float> stereo);

    // While held (the app is in the background), mix() gives silence and no voice moves
    // on: playback goes on from the same sample when released. Any thread.
    void setHeld(bool held) { held_.store(held, std::memory_order_relaxed); }
    bool held() const { return held_.load(std::memory_order_relaxed); }

    // Loudest sample (absolute, 0..1) of the most recent block, any thread.
    float peak() const { return peak_.load(std::memory_order_relaxed); }
    int playingVoices() const;

private:
    struct Voice {
        const DecodedClip* clip = nullptr;  // null: free slot
        ClipStream* stream = nullptr;       // set when the clip is streamed
        std::size_t frame = 0;
        float gain = 1;    // gain reached at the end of the last block
        float target = 1;  // gain asked for
        bool loop = false;
        bool ended = false;
        std::uint32_t generation = 0;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    // Adds one block of a playing voice into `stereo` (interleaved), ramping its gain.
    void mixVoice(Voice& v, std::span<float> stereo);
    // The voice's next samples, at most `frames` frames (interleaved): from its clip's
    // samples, or read from its stream into scratch_. Empty when it has ended.
    std::span<const std::int16_t> nextSamples(Voice& v, std::size_t frames);

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    // Main thread only: owns the samples each busy slot plays.
    std::array<std::shared_ptr<const DecodedClip>, kMaxVoices> keep_{};
    std::array<std::unique_ptr<ClipStream>, kMaxVoices> streams_{};
    std::array<std::int16_t, 2048> scratch_{};  // mix(): what a stream read for one piece
    std::atomic<float> peak_{0};
    std::atomic<bool> held_{false};
    bool warnedFull_ = false;  // main thread: one warning per run of refused starts
};

}  // namespace platform
