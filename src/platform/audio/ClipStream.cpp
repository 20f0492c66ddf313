/*
 * Decodes a Vorbis file on demand and passes it through a SampleConverter. read() takes converted
 * frames first and calls decodePiece only when the converter runs short, so what one call leaves
 * over serves the next. A null converter_ marks a stream that could not be set up, and the other
 * methods then answer with zero, end or false. Reaching the end finishes the converter, and
 * rewind() must reset it before more can be read.
 */
#include "platform/audio/ClipStream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include "platform/audio/SampleConverter.h"

namespace platform {
namespace {

// Returns string literals, so failure_ can keep the bare pointer without allocating or owning
// anything.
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

}  // namespace

// ov_clear also closes the file, and it may run only after ov_fopen has succeeded, which is what
// the flag records.
struct ClipStream::File {
    OggVorbis_File vf{};
    bool open = false;
    ~File() {
        if (open) ov_clear(&vf);
    }
};

ClipStream::ClipStream(const std::filesystem::path& file, int outputRate) : file_(std::make_unique<File>()) {
    if (const int rc = ov_fopen(file.c_str(), &file_->vf); rc != 0) {
        error_ = vorbisError(rc);
        return;
    }
    file_->open = true;
    const vorbis_info* info = ov_info(&file_->vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        error_ = "no channels or no sample rate";
        return;
    }
    channels_ = info->channels;
    rate_ = info->rate;
    // This is negative when the file cannot be seeked; outputFrames turns that into 0 expected
    // frames.
    sourceFrames_ = ov_pcm_total(&file_->vf, -1);
    converter_ = std::make_unique<SampleConverter>(AUDIO_S16SYS, channels_, static_cast<int>(rate_), outputRate);
    if (!converter_->ok()) {
        error_ = SDL_GetError();
        converter_.reset();
    }
}

ClipStream::~ClipStream() = default;

int ClipStream::channels() const { return converter_ ? converter_->outChannels() : 0; }

std::size_t ClipStream::expectedFrames() const { return converter_ ? converter_->outputFrames(sourceFrames_) : 0; }

bool ClipStream::atEnd() const { return !converter_ || failure_ || converter_->drained(); }

bool ClipStream::decodePiece() {
    constexpr int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    for (;;) {
        int bitstream = 0;
        const long got =
            ov_read(&file_->vf, piece_.data(), static_cast<int>(piece_.size()), bigEndian, 2, 1, &bitstream);
        if (got == OV_HOLE) continue;  // a gap in the data: skip it, as players do
        // finish() feeds silence into the converter, so it must run once per pass; read() ensures
        // this by not decoding again after finished() turns true.
        if (got == 0) {
            if (!converter_->finish()) failure_ = "the resampler failed";
            return false;
        }
        if (got < 0) {
            failure_ = vorbisError(got);
            return false;
        }
        const vorbis_info* now = ov_info(&file_->vf, bitstream);
        // The converter was built for one layout and rate, so a chained section that differs would
        // be converted wrongly.
        if (!now || now->channels != channels_ || now->rate != rate_) {
            failure_ = "changes channels or sample rate between its chained streams";
            return false;
        }
        if (!converter_->put(piece_.data(), static_cast<std::size_t>(got))) {
            failure_ = "the resampler failed";
            return false;
        }
        return true;
    }
}

std::size_t ClipStream::read(std::span<std::int16_t> out) {
    if (!converter_) return 0;
    const auto channels = static_cast<std::size_t>(converter_->outChannels());
    const std::size_t wanted = out.size() / channels;
    std::size_t done = 0;
    // decodePiece also returns false at the normal end. finished() is then true, and the loop goes
    // round once more to collect the tail that finish() released.
    while (done < wanted) {
        done += converter_->take(out.subspan(done * channels, (wanted - done) * channels));
        if (done == wanted || converter_->finished() || failure_) break;
        if (!decodePiece() && !converter_->finished()) break;  // broken data
    }
    return done;
}

// The seek comes first, so when it fails the converter and failure_ keep their state.
bool ClipStream::rewind() {
    if (!converter_ || ov_pcm_seek(&file_->vf, 0) != 0) return false;
    converter_->restart();
    failure_ = nullptr;
    return true;
}

}  // namespace platform
