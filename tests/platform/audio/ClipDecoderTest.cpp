// Decoding real OGG and WAV files to the output rate, and what a broken file does.

#include <cmath>
#include <fstream>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/ClipDecoder.h"

namespace nvtest {
namespace {

using platform::ClipDecoder;
using platform::DecodedClip;

struct ChannelStats {
    float peak = 0;        // 0..1
    double crossings = 0;  // sign changes per second
};

// Measures one channel of interleaved samples: in a stereo clip, frame 3 of channel 1 is sample 3
// * 2 + 1 = 7. `channel` must be below the clip's channel count, or the last frame is read past
// the end.
ChannelStats statsOf(const DecodedClip& c, int channel) {
    ChannelStats s;
    int crossings = 0;
    int previous = 0;
    for (std::size_t f = 0; f < c.frames(); ++f) {
        const int x = c.samples[f * static_cast<std::size_t>(c.channels) + static_cast<std::size_t>(channel)];
        s.peak = std::max(s.peak, std::fabs(static_cast<float>(x)) / 32768.0f);
        // Values within 64 of zero have no sign and leave `previous` as it was, so small ripples
        // near zero are not counted. The run 500, 10, -500 gives one crossing, not two or none.
        const int sign = x > 64 ? 1 : (x < -64 ? -1 : 0);
        if (sign != 0 && previous != 0 && sign != previous) ++crossings;
        if (sign != 0) previous = sign;
    }
    s.crossings = crossings / c.seconds();
    return s;
}

TEST(ClipDecoderTest, DecodesToTheOutputRateKeepingPitchLoudnessAndChannels) {
    struct Case {
        const char* file;
        int outputRate;
        int channels;
        double toneHz;    // on the first channel
        float rightPeak;  // second channel, stereo only
    };
    // Each file is decoded once at a different rate and once at its own, so both the resampled and
    // the unchanged path are measured.
    const Case cases[] = {
        {"audio/tone-mono-22050.wav", 48000, 1, 441, 0},
        {"audio/tone-mono-22050.wav", 22050, 1, 441, 0},
        {"audio/tone-left-44100.ogg", 48000, 2, 882, 0},
        {"audio/tone-left-44100.ogg", 44100, 2, 882, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.file << " at " << k.outputRate << " Hz");
        const DecodedClip c =
            ClipDecoder::decodeFile(std::filesystem::path(NOMVALE_TEST_DATA_DIR) / k.file, k.outputRate);
        ASSERT_EQ(c.error, "");
        EXPECT_EQ(c.sampleRate, k.outputRate);
        EXPECT_EQ(c.channels, k.channels);
        EXPECT_NEAR(c.seconds(), 0.5, 0.002);
        const ChannelStats first = statsOf(c, 0);
        EXPECT_NEAR(first.peak, 0.5f, 0.03f);
        // A sine changes sign twice per cycle, so 441 Hz should give about 882 crossings per
        // second, here within 2 percent, or 17.6. A wrong resampling ratio would shift the pitch
        // and miss this.
        EXPECT_NEAR(first.crossings, 2 * k.toneHz, 0.02 * 2 * k.toneHz);
        // The left-only file should be silent on its second channel. A mono clip is skipped
        // because it has no channel 1 to index.
        if (k.channels == 2) {
            EXPECT_NEAR(statsOf(c, 1).peak, k.rightPeak, 0.01f) << "channels swapped or mixed";
        }
    }
}

class BrokenFileTest : public AudioTest {
protected:
    // Puts the bytes in a file and returns its path. The process id in the folder name keeps test
    // processes running at once apart, and the temporary stream is closed at the end of its
    // statement, so the file is complete before it is decoded.
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("nomvale-audio-broken-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const auto file = dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

TEST_F(BrokenFileTest, BrokenFilesGiveAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes inside the headers; a plain literal would be cut at the
    // first one when turned into a std::string.
    const Case cases[] = {
        {"empty.ogg", ""},
        {"text.ogg", "this is not a sound"},
        {"text.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk"s},
        {"truncated.wav", "RIFF\x24\x10\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0"s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const DecodedClip c = ClipDecoder::decodeFile(write(k.name, k.bytes), 48000);
        EXPECT_NE(c.error.find(k.name), std::string::npos) << c.error;
        EXPECT_EQ(c.frames(), 0u);
    }
    const DecodedClip missing = ClipDecoder::decodeFile("/nonexistent/voice.ogg", 48000);
    EXPECT_NE(missing.error.find("voice.ogg"), std::string::npos) << missing.error;
}

TEST_F(BrokenFileTest, ABrokenClipPlaysNothingAndIsReportedOnce) {
    // The clip is filled in by hand because the asset store refuses a file with these bytes and
    // would give no clip to play.
    platform::AudioClip broken;
    broken.name = "broken";
    broken.path = write("broken.ogg", "OggS but not really").string();
    broken.lengthSeconds = 1;
    platform::AudioSource& s = source();
    s.PlayOneShot(&broken);
    s.setClip(&broken);
    s.Play();
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    // The clip was started twice, as a one-shot and as the assigned clip, but the failure is
    // logged for the first attempt only.
    EXPECT_EQ(platform::Log::Count("Cannot play sound \"broken\""), 1u);
    // The source still plays good clips.
    s.PlayOneShot(&clip(kMonoWav));
    EXPECT_TRUE(s.isPlaying());
}

}  // namespace
}  // namespace nvtest
