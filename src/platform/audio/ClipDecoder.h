#pragma once
// Turns a sound file (OGG Vorbis, or WAV in a PCM format SDL reads, 16-bit above all) into
// 16-bit samples at the mixer's output rate. Mono stays mono (the mixer plays it on both
// channels, which halves the memory of spoken clips); more than two channels are folded to
// stereo.
//
// Decoding runs on the main thread the first time a clip is played; forClip() caches the
// result in AudioClip::playData for the rest of the run. Units: rates in Hz, frames are
// one sample per channel.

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
    std::vector<std::int16_t> samples;  // interleaved by channel
    int channels = 0;                   // 1 or 2; 0 for a clip that failed to decode
    int sampleRate = 0;                 // Hz, the output rate it was decoded for
    std::string error;                  // why it failed, empty when decoded

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

class ClipDecoder {
public:
    // The file decoded at `outputRate`; on failure a clip with no samples whose `error`
    // names the file and the reason.
    static DecodedClip decodeFile(const std::filesystem::path& file, int outputRate);

    // The decode of `clip` (its path resolved under the content folder) at `outputRate`,
    // cached in clip.playData. A clip that fails is logged as an error once and cached as
    // silent, so it plays nothing and is not decoded again.
    static std::shared_ptr<const DecodedClip> forClip(const AudioClip& clip, const AssetStore& assets, int outputRate);
};

}  // namespace platform
