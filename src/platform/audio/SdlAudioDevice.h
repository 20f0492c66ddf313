#pragma once
// The sound card, through SDL: SDL's audio thread pulls stereo float blocks from the
// mixer, at kRate (SDL converts when the card runs at another rate, so clips decode for
// one rate known before the device is open). open() initialises SDL's audio subsystem
// and opens the default output; it may run on any thread (AudioDeviceOpener). After a
// failed open the subsystem stays initialised: releasing it joins SDL's device-watching
// thread, up to 0.1 s, for nothing.
// The destructor pauses the device (after which the mixer is no longer called and may be
// destroyed), then closes it and releases the subsystem. Closing can block for seconds
// under PulseAudio right after the device opened, so the destructor waits at most
// kCloseWait for it and otherwise lets the close finish on a thread of its own while the
// process quits. Nothing may call SDL_Quit() while such a close is pending.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace platform {

class AudioMixer;

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr std::chrono::milliseconds kCloseWait{150};
    static constexpr int kRate = 48000;

    enum class Start { Now, Later };
    // The opened device, running or (Start::Later) paused until start(); nullptr and the
    // reason in `error`.
    static std::unique_ptr<SdlAudioDevice> open(AudioMixer& mixer, std::string& error, Start start = Start::Now);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Lets SDL's audio thread call the mixer.
    void start();
    // Closes the device now, off the main thread (nothing is logged); the destructor then
    // does nothing.
    void closeQuietly();

    int sampleRate() const override { return rate_; }
    bool silent() const override { return false; }
    // Name of SDL's audio driver in use ("pulseaudio", "alsa", "dummy"...).
    const std::string& driver() const { return driver_; }

private:
    SdlAudioDevice(std::uint32_t id, int rate, std::string driver);
    void close(bool log);

    std::uint32_t id_;  // SDL's device id
    int rate_;
    std::string driver_;
    bool closed_ = false;
};

}  // namespace platform
