#pragma once
// Plays an OGG Vorbis file a piece at a time: 16-bit samples at the output rate, decoded as
// they are asked for, so that a long clip (music, narration) is never held decoded whole.
// The file is read and converted in the same pieces as a whole decode, so both give the
// same samples; rewind() starts it over for a seamless loop.
//
// Lifecycle: made on the main thread (it opens the file and its buffers); read(), atEnd()
// and rewind() may then run on the audio thread: they open no file, and past the first
// pieces libvorbis and SDL's resampler reuse their buffers (a rewind makes a few small
// ones: about ten allocations a loop). One voice uses a stream at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace platform {

class SampleConverter;

class ClipStream {
public:
    ClipStream(const std::filesystem::path& file, int outputRate);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // Why the file cannot be played (it was not opened), or empty.
    const std::string& error() const { return error_; }
    int channels() const;
    // Frames of output the file's header promises (its length at the output rate).
    std::size_t expectedFrames() const;

    // Fills `out` (interleaved, whole frames) with the next samples and returns the frames
    // written: fewer than asked only at the end, or where the data is broken (failure()).
    std::size_t read(std::span<std::int16_t> out);
    // True once every frame has been read (or reading failed).
    bool atEnd() const;
    // Back to the first frame; false when the file cannot be read from its start again.
    bool rewind();
    // Why reading stopped early (broken data), or null.
    const char* failure() const { return failure_; }

private:
    // Decodes the next piece of the file into the converter; false at the end or on failure.
    bool decodePiece();

    struct File;
    std::unique_ptr<File> file_;
    std::unique_ptr<SampleConverter> converter_;
    std::array<char, 16384> piece_{};
    int channels_ = 0;
    long rate_ = 0;
    long long sourceFrames_ = 0;
    const char* failure_ = nullptr;
    std::string error_;
};

}  // namespace platform
