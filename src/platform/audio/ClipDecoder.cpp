#include "platform/audio/ClipDecoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include "platform/assets/AssetStore.h"
#include "platform/assets/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using StreamPtr = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

struct WavDeleter {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};
using WavPtr = std::unique_ptr<Uint8, WavDeleter>;

struct VorbisFile {
    OggVorbis_File vf{};
    bool open = false;
    ~VorbisFile() {
        if (open) ov_clear(&vf);
    }
};

// Converts source PCM to 16-bit at the output rate with SDL's resampler, chunk by chunk.
class Converter {
public:
    Converter(SDL_AudioFormat format, int channels, int rate, int outputRate)
        : inFrameBytes_(static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<std::size_t>(channels)),
          rate_(rate),
          outputRate_(outputRate),
          silence_(format == AUDIO_U8 ? 0x80 : 0),
          outChannels_(std::min(channels, 2)),
          stream_(SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                     static_cast<Uint8>(outChannels_), outputRate)) {}

    bool ok() const { return stream_ != nullptr; }
    // Room for the converted samples of that many source frames (and the resampler's
    // tail), so that long clips are not copied as they grow.
    void expect(long long frames) {
        if (frames <= 0) return;
        const long long out = (frames + kTailFrames) * outputRate_ / rate_ + 1;
        out_.reserve(static_cast<std::size_t>(out) * static_cast<std::size_t>(outChannels_));
    }
    int outChannels() const { return outChannels_; }

    bool put(const void* data, std::size_t bytes) {
        if (SDL_AudioStreamPut(stream_.get(), data, static_cast<int>(bytes)) != 0) return false;
        inBytes_ += bytes;
        drain();
        return true;
    }
    // SDL's resampler holds back the last few hundred frames even when flushed: feed it
    // silence past the end, then cut the output to the exact converted length.
    bool finish() {
        const std::vector<Uint8> tail(inFrameBytes_ * kTailFrames, silence_);
        if (SDL_AudioStreamPut(stream_.get(), tail.data(), static_cast<int>(tail.size())) != 0) return false;
        if (SDL_AudioStreamFlush(stream_.get()) != 0) return false;
        drain();
        const auto inFrames = static_cast<long long>(inBytes_ / inFrameBytes_);
        const auto frames = static_cast<std::size_t>((inFrames * outputRate_ + rate_ / 2) / rate_);
        out_.resize(frames * static_cast<std::size_t>(outChannels_));
        return true;
    }
    std::vector<std::int16_t>& samples() { return out_; }

private:
    void drain() {
        for (;;) {
            const int available = SDL_AudioStreamAvailable(stream_.get());
            if (available <= 0) return;
            const std::size_t old = out_.size();
            out_.resize(old + static_cast<std::size_t>(available) / sizeof(std::int16_t));
            const int got = SDL_AudioStreamGet(stream_.get(), out_.data() + old, available);
            out_.resize(old + static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t));
            if (got <= 0) return;
        }
    }

    static constexpr std::size_t kTailFrames = 4096;
    std::size_t inFrameBytes_;
    long long rate_;
    long long outputRate_;
    Uint8 silence_;
    std::size_t inBytes_ = 0;
    int outChannels_;
    StreamPtr stream_;
    std::vector<std::int16_t> out_;
};

DecodedClip failed(const std::filesystem::path& file, const std::string& why) {
    DecodedClip c;
    c.error = file.string() + ": " + why;
    return c;
}

DecodedClip finished(Converter& conv, int outputRate) {
    DecodedClip c;
    c.channels = conv.outChannels();
    c.sampleRate = outputRate;
    c.samples = std::move(conv.samples());
    // Room left past the end (the resampler's tail) is kept when small: giving it back
    // would copy the whole clip.
    if (c.samples.capacity() - c.samples.size() > std::size_t{1} << 16) c.samples.shrink_to_fit();
    return c;
}

DecodedClip decodeWav(const std::filesystem::path& file, int outputRate) {
    SDL_AudioSpec wav{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &raw, &length)) return failed(file, SDL_GetError());
    const WavPtr buffer(raw);
    if (wav.channels < 1 || wav.freq <= 0) return failed(file, "no channels or no sample rate");
    Converter conv(wav.format, wav.channels, wav.freq, outputRate);
    if (conv.ok()) conv.expect(static_cast<long long>(length) / (SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels));
    if (!conv.ok() || !conv.put(buffer.get(), length) || !conv.finish()) return failed(file, SDL_GetError());
    return finished(conv, outputRate);
}

const char* vorbisError(long code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an OGG Vorbis file";
        case OV_EBADHEADER:
            return "broken Vorbis header";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EREAD:
            return "read error";
        case OV_EFAULT:
            return "decoder fault";
        case OV_EBADLINK:
            return "corrupt stream";
        default:
            return "unreadable OGG Vorbis data";
    }
}

DecodedClip decodeOgg(const std::filesystem::path& file, int outputRate) {
    VorbisFile f;
    if (const int rc = ov_fopen(file.c_str(), &f.vf); rc != 0) return failed(file, vorbisError(rc));
    f.open = true;
    const vorbis_info* info = ov_info(&f.vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) return failed(file, "no channels or no sample rate");
    const int channels = info->channels;
    const long rate = info->rate;
    Converter conv(AUDIO_S16SYS, channels, static_cast<int>(rate), outputRate);
    if (!conv.ok()) return failed(file, SDL_GetError());
    conv.expect(ov_pcm_total(&f.vf, -1));

    constexpr int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    std::array<char, 16384> chunk{};
    int bitstream = 0;
    for (;;) {
        const long got = ov_read(&f.vf, chunk.data(), static_cast<int>(chunk.size()), bigEndian, 2, 1, &bitstream);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data: skip it, as players do
        if (got < 0) return failed(file, vorbisError(got));
        const vorbis_info* now = ov_info(&f.vf, bitstream);
        if (!now || now->channels != channels || now->rate != rate)
            return failed(file, "changes channels or sample rate between its chained streams");
        if (!conv.put(chunk.data(), static_cast<std::size_t>(got))) return failed(file, SDL_GetError());
    }
    if (!conv.finish()) return failed(file, SDL_GetError());
    return finished(conv, outputRate);
}

bool hasExtension(const std::filesystem::path& file, const char* ext) {
    std::string e = file.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return e == ext;
}

}  // namespace

DecodedClip ClipDecoder::decodeFile(const std::filesystem::path& file, int outputRate) {
    if (outputRate <= 0) return failed(file, "no output rate");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return failed(file, "no such file");
    return hasExtension(file, ".wav") ? decodeWav(file, outputRate) : decodeOgg(file, outputRate);
}

std::shared_ptr<const DecodedClip> ClipDecoder::forClip(const AudioClip& clip, const AssetStore& assets,
                                                        int outputRate) {
    // A clip that failed before stays silent without a second report.
    if (auto cached = std::static_pointer_cast<const DecodedClip>(clip.playData);
        cached && (cached->sampleRate == outputRate || !cached->error.empty()))
        return cached;
    auto decoded = std::make_shared<DecodedClip>(decodeFile(assets.resolve(clip.path), outputRate));
    if (!decoded->error.empty()) {
        Log::Error("Cannot play sound \"" + clip.name + "\": " + decoded->error);
        decoded->sampleRate = outputRate;
    }
    clip.playData = decoded;
    return decoded;
}

}  // namespace platform
