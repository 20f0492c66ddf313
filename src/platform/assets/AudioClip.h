#pragma once
// A sound loaded from a file under content/ (OGG Vorbis or WAV). The store reads its
// length at start; samples are decoded when it is first played.
// Units: lengthSeconds in seconds, sampleRate in Hz.

#include <memory>
#include <string>

namespace platform {

class AudioClip {
public:
    std::string name;  // file name without extension
    std::string path;  // path under the content folder
    float lengthSeconds = 0;
    int sampleRate = 0;
    int channels = 0;

    // Decoded samples, owned by the audio code (opaque here).
    mutable std::shared_ptr<void> playData;
};

}  // namespace platform
