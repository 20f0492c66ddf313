#pragma once
// Converts PCM in any format SDL reads to 16-bit samples at the output rate with SDL's
// resampler, fed and drained piece by piece. Mono stays mono; more than two channels are
// folded to stereo. The output has exactly the converted length of the input (rounded to
// a frame), however it is cut into pieces.
//
// Lifecycle: put() the source in pieces, take() what is converted so far, finish() at the
// end of the source (the rest then becomes available), restart() to convert the same
// source again from its start. Once made, put/take/finish/restart do not allocate after
// SDL's queue has grown to its working size, so a stream on the audio thread may use it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <SDL_audio.h>

namespace platform {

class SampleConverter {
public:
    SampleConverter(SDL_AudioFormat format, int channels, int rate, int outputRate);

    bool ok() const { return stream_ != nullptr; }
    int outChannels() const { return outChannels_; }
    // Output frames a source of `frames` frames converts to.
    std::size_t outputFrames(long long frames) const;

    bool put(const void* data, std::size_t bytes);
    // SDL's resampler holds back the last few hundred frames even when flushed: silence is
    // fed past the end and the output cut to the exact converted length.
    bool finish();
    bool finished() const { return finished_; }
    // Moves up to out.size() / outChannels() converted frames into `out`; the frames moved.
    std::size_t take(std::span<std::int16_t> out);
    // True once finished and everything converted has been taken.
    bool drained() const { return finished_ && taken_ >= length_; }
    void restart();

private:
    struct StreamDeleter {
        void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
    };

    static constexpr std::size_t kTailFrames = 4096;
    std::size_t inFrameBytes_;
    long long rate_;
    long long outputRate_;
    int outChannels_;
    std::vector<Uint8> silence_;  // the tail finish() feeds
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream_;
    std::size_t inBytes_ = 0;
    std::size_t taken_ = 0;   // frames taken since the start
    std::size_t length_ = 0;  // frames of the whole output, once finished
    bool finished_ = false;
};

}  // namespace platform
