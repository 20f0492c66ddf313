// Long clips streamed instead of decoded whole: the same samples in any pieces, seamless
// loops, and a streamed voice mixing exactly what a decoded one mixes.

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/audio/ClipStream.h"

namespace nvtest {
namespace {

using platform::AudioMixer;
using platform::ClipDecoder;
using platform::ClipStream;
using platform::DecodedClip;

const std::filesystem::path kOgg = std::filesystem::path(NOMVALE_TEST_DATA_DIR) / "audio/tone-left-44100.ogg";

// Reads the whole stream in pieces of the given sizes (in turn, frames).
std::vector<std::int16_t> readAll(ClipStream& s, const std::vector<std::size_t>& pieces) {
    std::vector<std::int16_t> out;
    const auto channels = static_cast<std::size_t>(s.channels());
    for (std::size_t i = 0; !s.atEnd(); ++i) {
        std::vector<std::int16_t> piece(pieces[i % pieces.size()] * channels);
        const std::size_t got = s.read(piece);
        out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got * channels));
        if (got < piece.size() / channels) EXPECT_TRUE(s.atEnd()) << "a short read before the end";
    }
    return out;
}

TEST(ClipStreamTest, ReadsTheSamplesOfAWholeDecodeInAnyPiecesAndAgainAfterARewind) {
    for (const int rate : {48000, 44100, 16000}) {
        SCOPED_TRACE(rate);
        const DecodedClip whole = ClipDecoder::decodeFile(kOgg, rate);
        ASSERT_EQ(whole.error, "");
        ClipStream s(kOgg, rate);
        ASSERT_EQ(s.error(), "");
        EXPECT_EQ(s.channels(), whole.channels);
        EXPECT_EQ(s.expectedFrames(), whole.frames());
        EXPECT_EQ(readAll(s, {1, 333, 4096, 50000}), whole.samples);
        ASSERT_TRUE(s.rewind());
        EXPECT_EQ(readAll(s, {1024}), whole.samples) << "a second pass differs: the loop would click";
    }
    EXPECT_NE(ClipStream("/nonexistent/music.ogg", 48000).error(), "");
}

TEST(ClipStreamTest, OnlyClipsPastTheLimitStreamKeepingTheirLength) {
    const DecodedClip whole = ClipDecoder::prepareFile(kOgg, 48000, ClipDecoder::kStreamAboveBytes);
    EXPECT_FALSE(whole.streamed());
    const DecodedClip streamed = ClipDecoder::prepareFile(kOgg, 48000, 1000);
    ASSERT_TRUE(streamed.streamed());
    EXPECT_TRUE(streamed.samples.empty());
    EXPECT_EQ(streamed.frames(), whole.frames());
    EXPECT_EQ(streamed.channels, whole.channels);
}

// A mixer playing one clip, and what it mixes block by block.
struct Mixed {
    AudioMixer mixer;
    AudioMixer::VoiceId voice;
    std::vector<float> block;
    explicit Mixed(DecodedClip clip) {
        voice = mixer.start(std::make_shared<const DecodedClip>(std::move(clip)), 0.8f, true);
    }
    const std::vector<float>& mix(std::size_t frames) {
        block.assign(frames * 2, 0.0f);
        mixer.mix(block);
        return block;
    }
};

TEST(ClipStreamTest, AStreamedVoiceMixesWhatTheDecodedClipMixesThroughLoopsGainChangesAndItsEnd) {
    Mixed decoded(ClipDecoder::decodeFile(kOgg, 48000));
    Mixed streamed(ClipDecoder::prepareFile(kOgg, 48000, 0));
    ASSERT_TRUE(streamed.voice.valid());
    const std::size_t length = ClipDecoder::decodeFile(kOgg, 48000).frames();
    ASSERT_GT(length, 0u);
    // Blocks of odd sizes, so that the clip's end falls inside them, past three loops.
    const std::size_t blocks[] = {1024, 700, 1, 4096, 333};
    std::size_t mixedFrames = 0;
    for (std::size_t i = 0; mixedFrames < 3 * length + 1000; ++i) {
        const std::size_t n = blocks[i % std::size(blocks)];
        if (i == 7) {
            decoded.mixer.setGain(decoded.voice, 0.3f);
            streamed.mixer.setGain(streamed.voice, 0.3f);
        }
        ASSERT_EQ(decoded.mix(n), streamed.mix(n)) << "block " << i;
        EXPECT_EQ(decoded.mixer.position(decoded.voice), streamed.mixer.position(streamed.voice));
        mixedFrames += n;
    }
    // Looping switched off: both play the current pass out and end in the same block.
    decoded.mixer.setLoop(decoded.voice, false);
    streamed.mixer.setLoop(streamed.voice, false);
    for (int i = 0; decoded.mixer.isPlaying(decoded.voice); ++i) {
        ASSERT_LT(i, 100);
        ASSERT_EQ(decoded.mix(1024), streamed.mix(1024));
        EXPECT_EQ(decoded.mixer.isPlaying(decoded.voice), streamed.mixer.isPlaying(streamed.voice));
    }
    EXPECT_FALSE(streamed.mixer.isPlaying(streamed.voice));
}

}  // namespace
}  // namespace nvtest
