#pragma once
// Turns a sound file (OGG Vorbis, or WAV in a PCM format SDL reads, 16-bit above all) into
// 16-bit samples at the mixer's output rate. Mono stays mono (the mixer plays it on both
// channels, which halves the memory of spoken clips); more than two channels are folded to
// stereo.
//
// A clip is prepared on the main thread the first time it is played; forClip() caches the
// result in AudioClip::playData for the rest of the run. Short clips are decoded whole;
// an OGG clip longer than kStreamAboveBytes of samples is streamed instead: only its
// header is read, and each voice playing it decodes the file as it plays (ClipStream),
// with the same samples. Units: rates in Hz, frames are one sample per channel.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
class AssetStore;

struct DecodedClip {
    std::vector<std::int16_t> samples;  // interleaved by channel; empty when streamed
    int channels = 0;                   // 1 or 2; 0 for a clip that failed to decode
    int sampleRate = 0;                 // Hz, the output rate it was decoded for
    std::string error;                  // why it failed, empty when decoded
    std::filesystem::path streamFile;   // set when streamed: the file its voices read
    std::size_t streamFrames = 0;       // when streamed: its length, from the file's header

    bool streamed() const { return !streamFile.empty(); }
    std::size_t frames() const {
        if (streamed()) return streamFrames;
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

class ClipDecoder {
public:
    // Clips of more samples than this (about 11 s of stereo, 22 s of mono at 48 kHz) stream.
    static constexpr std::size_t kStreamAboveBytes = std::size_t{1} << 20;

    // The file decoded whole at `outputRate`; on failure a clip with no samples whose
    // `error` names the file and the reason.
    static DecodedClip decodeFile(const std::filesystem::path& file, int outputRate);
    // As decodeFile, but an OGG file of more than `streamAboveBytes` of samples comes back
    // streamed (its header checked, no samples).
    static DecodedClip prepareFile(const std::filesystem::path& file, int outputRate, std::size_t streamAboveBytes);

    // The prepared `clip` (its path resolved under the content folder) at `outputRate`,
    // cached in clip.playData. A clip that fails is logged as an error once and cached as
    // silent, so it plays nothing and is not decoded again.
    static std::shared_ptr<const DecodedClip> forClip(const AudioClip& clip, const AssetStore& assets, int outputRate);
};

}  // namespace platform
