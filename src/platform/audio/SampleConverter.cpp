/*
 * Wraps an SDL audio stream and counts the bytes put in and the frames taken out, so that the
 * output can end at an exact length. Until finish() runs, take() is limited by what SDL has ready;
 * afterwards it is also limited by the length computed from the input.
 */
#include "platform/audio/SampleConverter.h"

#include <algorithm>
#include <limits>

namespace platform {

// Members initialise in declaration order: silence_ needs inFrameBytes_ and stream_ needs
// outChannels_, so those must stay declared earlier. Silence in unsigned 8-bit audio is 0x80, not
// 0.
SampleConverter::SampleConverter(SDL_AudioFormat format, int channels, int rate, int outputRate)
    : inFrameBytes_(static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<std::size_t>(channels)),
      rate_(rate),
      outputRate_(outputRate),
      outChannels_(std::min(channels, 2)),
      silence_(inFrameBytes_ * kTailFrames, format == AUDIO_U8 ? Uint8{0x80} : Uint8{0}),
      stream_(SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                 static_cast<Uint8>(outChannels_), outputRate)) {}

std::size_t SampleConverter::outputFrames(long long frames) const {
    if (frames <= 0 || rate_ <= 0) return 0;
    // Adding half the divisor rounds to nearest: 100 frames from 44100 to 48000 Hz are 108.84,
    // giving 109.
    return static_cast<std::size_t>((frames * outputRate_ + rate_ / 2) / rate_);
}

bool SampleConverter::put(const void* data, std::size_t bytes) {
    if (SDL_AudioStreamPut(stream_.get(), data, static_cast<int>(bytes)) != 0) return false;
    inBytes_ += bytes;
    return true;
}

bool SampleConverter::finish() {
    // Bypasses put() so that the silence is not counted in inBytes_ and length_ covers the source
    // alone.
    if (SDL_AudioStreamPut(stream_.get(), silence_.data(), static_cast<int>(silence_.size())) != 0) return false;
    if (SDL_AudioStreamFlush(stream_.get()) != 0) return false;
    length_ = outputFrames(static_cast<long long>(inBytes_ / inFrameBytes_));
    finished_ = true;
    return true;
}

std::size_t SampleConverter::take(std::span<std::int16_t> out) {
    const auto channels = static_cast<std::size_t>(outChannels_);
    const std::size_t frameBytes = channels * sizeof(std::int16_t);
    std::size_t frames = out.size() / channels;
    // The inner min keeps the unsigned subtraction from wrapping if taken_ has already passed
    // length_.
    if (finished_) frames = std::min(frames, length_ - std::min(length_, taken_));
    const auto available = static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(stream_.get()), 0));
    frames = std::min(frames, available / frameBytes);
    if (frames == 0) return 0;
    const int bytes = static_cast<int>(std::min<std::size_t>(frames * frameBytes, std::numeric_limits<int>::max()));
    const int got = SDL_AudioStreamGet(stream_.get(), out.data(), bytes);
    const std::size_t moved = got > 0 ? static_cast<std::size_t>(got) / frameBytes : 0;
    taken_ += moved;
    return moved;
}

void SampleConverter::restart() {
    SDL_AudioStreamClear(stream_.get());
    inBytes_ = taken_ = length_ = 0;
    finished_ = false;
}

}  // namespace platform
