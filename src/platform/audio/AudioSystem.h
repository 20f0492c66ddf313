#pragma once
// The engine's audio: the mixer, the output device and the decoded-clip cache, plugged
// into the frame. With a window it opens the sound card, in the background
// (AudioDeviceOpener: start-up does not wait for it; voices started meanwhile begin when
// it is open); headless, or where no sound card can be opened (one warning, then the game
// goes on silent), it uses the null device, which advances playback by the engine's real
// time each frame. AudioSource components reach it through the engine.
//
// While the app is paused (AppLifecycle) the mixer is held: nothing sounds and every
// voice goes on from the same sample on resume.
//
// Lifecycle: installAudio() adds it at start-up. Each frame's beginFrame takes the sound
// card once it is open, advances the null device (so headless, isPlaying() changes only
// there, at the same frame in every run) and frees the voices that ended. shutdown()
// closes the device (quickly) before the scene is torn down; the mixer stays until the
// system is destroyed, after every source.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/PlatformConfig.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioDeviceOpener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipDecoder.h"

namespace platform {

class AudioClip;
class AudioSource;
class Engine;

class AudioSystem final : public EngineSystem {
public:
    AudioSystem(Engine& engine, const PlatformConfig& config);
    ~AudioSystem() override;

    // Output rate in Hz.
    int sampleRate() const { return rate_; }
    // True when nothing reaches a speaker (headless, no sound card, or after shutdown).
    // Waits for the sound card's open to finish if it has not.
    bool silent();
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    // The clip's samples at the output rate, decoded on first use (see ClipDecoder); call
    // it ahead (while loading) for long clips, whose decode takes a few frames. Decoded
    // clips stay cached up to cacheBudgetBytes; past it the least recently used are
    // dropped (a clip still playing keeps its samples until it ends). The clip must live as
    // long as the engine, as the asset store's clips do.
    std::shared_ptr<const DecodedClip> decoded(const AudioClip& clip);
    static constexpr std::size_t kDefaultCacheBudget = std::size_t{64} << 20;
    void setCacheBudgetBytes(std::size_t bytes) { cacheBudget_ = bytes; }
    std::size_t cachedBytes() const { return cachedBytes_; }

    // Every created source, in creation order (for the automation driver's state:
    // `source->gameObject().path()` and `source->describe()`).
    std::span<AudioSource* const> sources() const { return sources_; }

    void beginFrame(Engine& engine) override;
    void shutdown(Engine& engine) override;

private:
    friend class AudioSource;
    void remember(AudioSource& source);
    void forget(AudioSource& source);

    // Takes the sound card (or the null device, after one warning) once its open has
    // finished, or (wait) after waiting for it.
    void settleDevice(bool wait);

    Engine& engine_;
    AudioMixer mixer_;                           // declared before the device and its opener: outlives them
    std::unique_ptr<AudioDeviceOpener> opener_;  // until the sound card's open has finished
    std::unique_ptr<AudioDevice> device_;
    int rate_ = 0;
    std::vector<AudioSource*> sources_;
    std::vector<const AudioClip*> cached_;  // decoded clips, least recently used first
    std::size_t cachedBytes_ = 0;
    std::size_t cacheBudget_ = kDefaultCacheBudget;
};

// Registers AudioSource with ComponentRegistry::global() and adds the audio system to the
// engine (once; a second call does nothing).
void installAudio(Engine& engine, const PlatformConfig& config);

}  // namespace platform
