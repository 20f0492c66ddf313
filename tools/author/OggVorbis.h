#pragma once
// Encodes mono float samples as an Ogg Vorbis file in memory (libvorbisenc, VBR). The
// output depends only on the samples, so regenerating an unchanged clip gives the same
// bytes. Also the level adjustment the voice clips get before encoding.

#include <span>
#include <string>
#include <vector>

namespace Nomvale::Author {

class OggVorbis {
public:
    // Throws std::runtime_error when the encoder refuses the format.
    static std::string Encode(std::span<const float> samples, int sampleRate, float quality = 0.5f);

    // Scales the samples so that the loudest one is at `peak` (0..1, e.g. 0.89 = -1 dBFS).
    // Returns false, changing nothing, when the samples are silent.
    static bool Normalise(std::vector<float>& samples, float peak);
};

}  // namespace Nomvale::Author
