/*
 * Turns a buffer of mono samples into the bytes of a complete Ogg Vorbis file, and scales such a
 * buffer to a given peak. Encode builds one Encoder per call; its run feeds the samples in chunks
 * through analysis, bitrate management and Ogg paging, and gathers the finished pages in one
 * string. Header pages come first, then audio, then an empty write that closes the stream.
 */
#include "OggVorbis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace Nomvale::Author {
namespace {

constexpr int kSerial = 0x4e6f6d76;  // fixed, so output is reproducible
constexpr int kChunk = 1024;

// Owns the libvorbis/libogg encoder state for one file.
class Encoder {
public:
    Encoder(int sampleRate, float quality) {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
        if (vorbis_encode_init_vbr(&info_, 1, sampleRate, quality) != 0) {
            // An exception thrown from a constructor means the destructor does not run, so the two
            // structs set up so far are cleared by hand.
            vorbis_comment_clear(&comment_);
            vorbis_info_clear(&info_);
            throw std::runtime_error("vorbis encoder refuses mono at " + std::to_string(sampleRate) + " Hz");
        }
        vorbis_comment_add_tag(&comment_, "ENCODER", "nomvale-author");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, kSerial);
    }
    ~Encoder() {
        // Teardown runs in reverse order of setup; the info goes last because the dsp state refers
        // to it.
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    std::string run(std::span<const float> samples) {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The headers are flushed to pages of their own, since Vorbis in Ogg needs the audio
        // packets to begin on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
        for (std::size_t at = 0; at < samples.size(); at += kChunk) {
            // The last chunk takes what is left: 2500 samples go in as 1024, 1024 and 452.
            const std::size_t n = std::min<std::size_t>(kChunk, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
            vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
            drain();
        }
        // A count of zero tells libvorbis that the input has ended, so the drain after it can
        // fetch the remaining blocks.
        vorbis_analysis_wrote(&dsp_, 0);
        drain();
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
        return std::move(out_);
    }

private:
    void append(const ogg_page& page) {
        out_.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out_.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
    void drain() {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) append(page);
            }
        }
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    std::string out_;
};

}  // namespace

std::string OggVorbis::Encode(std::span<const float> samples, int sampleRate, float quality) {
    Encoder encoder(sampleRate, quality);
    return encoder.run(samples);
}

bool OggVorbis::Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Empty input stops here too, and the division below cannot meet a zero.
    if (loudest <= 0) return false;
    // With the loudest sample at 0.25 and a peak of 0.89 the gain is 3.56.
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
    return true;
}

}  // namespace Nomvale::Author
