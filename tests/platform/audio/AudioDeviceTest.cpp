// The device edge: a sound card through SDL, and a machine that has none.

#include <cstdlib>

#include <SDL.h>

#include "platform/audio/AudioFixture.h"

namespace nvtest {
namespace {

// No engine until start().
class AudioDeviceTest : public AudioTest {
protected:
    void SetUp() override {
        if (const char* d = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = d;
    }
    void TearDown() override {
        AudioTest::TearDown();
        if (savedDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    }
    // A run with a window (not headless), on SDL's audio driver `driver`.
    platform::AudioSystem& start(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        startAudio(false);
        return audio();
    }

private:
    std::string savedDriver_;
};

std::size_t warnings() {
    std::size_t n = 0;
    for (const platform::LogLine& l : platform::Log::Captured()) n += l.level == platform::LogLevel::Warning;
    return n;
}

TEST_F(AudioDeviceTest, WithoutASoundCardTheGameGoesOnSilentAfterOneWarning) {
    platform::AudioSystem& audio = start("no-such-driver");
    EXPECT_TRUE(audio.silent());
    EXPECT_TRUE(platform::Log::Contains("No audio device", platform::LogLevel::Warning));
    // Sources behave as they do with sound: playing, then ended after the clip's length.
    platform::AudioSource& s = source();
    const platform::AudioClip& c = clip("audio/tone-mono-22050.wav");
    for (int round = 0; round < 2; ++round) {
        s.setClip(&c);
        s.Play();
        s.PlayOneShot(&c);
        engine->step();
        EXPECT_TRUE(s.isPlaying());
        engine->runFor(c.lengthSeconds + 0.05);
        EXPECT_FALSE(s.isPlaying());
    }
    EXPECT_EQ(warnings(), 1u);
}

TEST_F(AudioDeviceTest, SoundCardPlaysThroughSdl) {
    platform::AudioSystem& audio = start("dummy");
    ASSERT_FALSE(audio.silent()) << platform::Log::Captured().back().text;
    EXPECT_GT(audio.sampleRate(), 0);
    platform::AudioSource& s = source();
    s.setClip(&clip("audio/tone-left-44100.ogg"));
    s.setLoop(true);
    s.Play();
    engine->step();
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(AudioDeviceTest, ASoundStartedWhileTheCardOpensPlaysThroughOnIt) {
    platform::AudioSystem& audio = start("dummy");
    platform::AudioSource& s = source();
    s.setClip(&clip("audio/tone-left-44100.ogg"));
    s.Play();  // the card opens in the background: this may come first
    engine->step();
    EXPECT_TRUE(s.isPlaying());
    ASSERT_FALSE(audio.silent());
    // SDL's dummy card takes the samples at its own pace; the voice ends when it has all.
    for (int i = 0; i < 500 && s.isPlaying(); ++i) {
        SDL_Delay(10);
        engine->step();
    }
    EXPECT_FALSE(s.isPlaying()) << "the voice was never played out";
    EXPECT_EQ(warnings(), 0u);
}

}  // namespace
}  // namespace nvtest
