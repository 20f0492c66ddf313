/*
 * Stands in for a sound card by mixing into a scratch stereo block until the frame count matches
 * the given time.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace platform {
namespace {
constexpr std::int64_t kBlockFrames = 1024;
}

NullAudioDevice::NullAudioDevice(AudioMixer& mixer, int sampleRate)
    : mixer_(mixer), rate_(sampleRate), block_(static_cast<std::size_t>(kBlockFrames) * 2) {}

void NullAudioDevice::advanceTo(double realSeconds) {
    // The target is absolute, so rounding does not add up. From zero, 0.05 s at 48 kHz is 2400
    // frames, mixed as 1024, 1024 and 352.
    const auto target = static_cast<std::int64_t>(std::llround(realSeconds * rate_));
    while (mixedFrames_ < target) {
        const std::int64_t n = std::min(kBlockFrames, target - mixedFrames_);
        mixer_.mix(std::span<float>(block_.data(), static_cast<std::size_t>(n) * 2));
        mixedFrames_ += n;
    }
}

}  // namespace platform
