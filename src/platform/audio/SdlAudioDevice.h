#pragma once
// The sound card, through SDL: SDL's audio thread pulls stereo float blocks from the
// mixer. open() initialises SDL's audio subsystem and opens the default output.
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

    // The opened, running device, or nullptr and the reason in `error`.
    static std::unique_ptr<SdlAudioDevice> open(AudioMixer& mixer, std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sampleRate() const override { return rate_; }
    bool silent() const override { return false; }
    // Name of SDL's audio driver in use ("pulseaudio", "alsa", "dummy"...).
    const std::string& driver() const { return driver_; }

private:
    SdlAudioDevice(std::uint32_t id, int rate, std::string driver);

    std::uint32_t id_;  // SDL's device id
    int rate_;
    std::string driver_;
};

}  // namespace platform
