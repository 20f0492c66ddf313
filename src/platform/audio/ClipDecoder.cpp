/*
 * Prepares a sound file for the mixer, either as a buffer of converted samples or as a note of
 * which file to stream. forClip looks in the clip's playData first and otherwise calls
 * prepareFile, which picks the WAV or Vorbis route and compares the decoded size with a threshold.
 * Failures travel as a DecodedClip with its error set, not as exceptions, and forClip caches them
 * like any other result.
 */
#include "platform/audio/ClipDecoder.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <span>

#include <SDL.h>

#include "platform/assets/AssetStore.h"
#include "platform/assets/AudioClip.h"
#include "platform/audio/ClipStream.h"
#include "platform/audio/SampleConverter.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

struct WavDeleter {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};
using WavPtr = std::unique_ptr<Uint8, WavDeleter>;

DecodedClip failed(const std::filesystem::path& file, const std::string& why) {
    DecodedClip c;
    c.error = file.string() + ": " + why;
    return c;
}

DecodedClip decodeWav(const std::filesystem::path& file, int outputRate) {
    SDL_AudioSpec wav{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &raw, &length)) return failed(file, SDL_GetError());
    // Takes ownership of SDL's buffer at once, so each return below frees it.
    const WavPtr buffer(raw);
    if (wav.channels < 1 || wav.freq <= 0) return failed(file, "no channels or no sample rate");
    SampleConverter conv(wav.format, wav.channels, wav.freq, outputRate);
    if (!conv.ok() || !conv.put(buffer.get(), length) || !conv.finish()) return failed(file, SDL_GetError());
    DecodedClip c;
    c.channels = conv.outChannels();
    c.sampleRate = outputRate;
    // Sized from the source length, then cut to what take() delivered. One second of 16-bit stereo
    // at 44100 Hz is 176400 bytes, or 44100 frames, which becomes 48000 frames and 96000 samples
    // at 48 kHz.
    c.samples.resize(
        conv.outputFrames(static_cast<long long>(length) / (SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels)) *
        static_cast<std::size_t>(c.channels));
    c.samples.resize(conv.take(c.samples) * static_cast<std::size_t>(c.channels));
    return c;
}

// The rest of an open stream decoded whole.
DecodedClip decodeOgg(const std::filesystem::path& file, ClipStream& stream, int outputRate) {
    DecodedClip c;
    c.channels = stream.channels();
    c.sampleRate = outputRate;
    const auto channels = static_cast<std::size_t>(c.channels);
    // Sized from the header; a file longer than it says grows past it.
    constexpr std::size_t kPiece = 4096;
    const std::size_t expected = stream.expectedFrames();
    // The spare piece lets the loop grow once without reallocating. That is the usual need when
    // the buffer fills exactly, because the stream may not know it has ended until another read
    // returns 0.
    c.samples.reserve((expected + kPiece) * channels);
    c.samples.resize(std::max(expected, kPiece) * channels);
    std::size_t done = 0;
    for (;;) {
        if (done == c.samples.size() / channels) c.samples.resize(c.samples.size() + kPiece * channels);
        const std::size_t got = stream.read(std::span(c.samples).subspan(done * channels));
        done += got;
        if (got == 0 || stream.atEnd()) break;
    }
    // A stream that breaks partway fails the whole clip; the samples decoded so far are discarded.
    if (stream.failure()) return failed(file, stream.failure());
    c.samples.resize(done * channels);
    // Trimming copies the buffer, so it is done only when more than 65536 samples would sit
    // unused.
    if (c.samples.capacity() - c.samples.size() > std::size_t{1} << 16) c.samples.shrink_to_fit();
    return c;
}

bool hasExtension(const std::filesystem::path& file, const char* ext) {
    std::string e = file.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return e == ext;
}

}  // namespace

// No size exceeds this limit, so prepareFile never answers with a streamed clip here.
DecodedClip ClipDecoder::decodeFile(const std::filesystem::path& file, int outputRate) {
    return prepareFile(file, outputRate, std::numeric_limits<std::size_t>::max());
}

DecodedClip ClipDecoder::prepareFile(const std::filesystem::path& file, int outputRate, std::size_t streamAboveBytes) {
    if (outputRate <= 0) return failed(file, "no output rate");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return failed(file, "no such file");
    if (hasExtension(file, ".wav")) return decodeWav(file, outputRate);
    ClipStream stream(file, outputRate);
    if (!stream.error().empty()) return failed(file, stream.error());
    // At 48 kHz, 6 s of stereo is 288000 × 2 × 2 = 1152000 bytes, above kStreamAboveBytes
    // (1048576), so forClip gets it streamed; 10 s of mono is 960000 and is decoded whole. A
    // header without a usable length gives 0 and also leads to a whole decode.
    const std::size_t bytes =
        stream.expectedFrames() * static_cast<std::size_t>(stream.channels()) * sizeof(std::int16_t);
    if (bytes <= streamAboveBytes) return decodeOgg(file, stream, outputRate);
    DecodedClip c;
    c.channels = stream.channels();
    c.sampleRate = outputRate;
    c.streamFile = file;
    c.streamFrames = stream.expectedFrames();
    return c;
}

std::shared_ptr<const DecodedClip> ClipDecoder::forClip(const AudioClip& clip, const AssetStore& assets,
                                                        int outputRate) {
    // A clip that failed before stays silent without a second report.
    if (auto cached = std::static_pointer_cast<const DecodedClip>(clip.playData);
        cached && (cached->sampleRate == outputRate || !cached->error.empty()))
        return cached;
    auto decoded = std::make_shared<DecodedClip>(prepareFile(assets.resolve(clip.path), outputRate, kStreamAboveBytes));
    // The failed result is cached too. Having no samples, it is not listed for eviction by
    // AudioSystem, so the error is not logged again for this clip.
    if (!decoded->error.empty()) {
        Log::Error("Cannot play sound \"" + clip.name + "\": " + decoded->error);
        decoded->sampleRate = outputRate;
    }
    clip.playData = decoded;
    return decoded;
}

}  // namespace platform
