#pragma once
// A device without a speaker: each frame it mixes, and throws away, as many frames as the
// engine's real time has moved on, so playback positions follow the engine's clock
// exactly (headless runs repeat to the frame). Used headless, and where no sound card can
// be opened. Mixing happens on the main thread.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform {

class AudioMixer;

class NullAudioDevice final : public AudioDevice {
public:
    static constexpr int kDefaultRate = 48000;

    explicit NullAudioDevice(AudioMixer& mixer, int sampleRate = kDefaultRate);

    int sampleRate() const override { return rate_; }
    bool silent() const override { return true; }
    void advanceTo(double realSeconds) override;

private:
    AudioMixer& mixer_;
    int rate_;
    std::int64_t mixedFrames_ = 0;
    std::vector<float> block_;
};

}  // namespace platform
