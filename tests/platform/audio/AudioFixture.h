#pragma once
// The test engine with the audio system installed (null device) and tests/data as its
// content folder, for audio tests.

#include <string>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/PlatformConfig.h"
#include "platform/assets/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace nvtest {

class AudioTest : public EngineTest {
protected:
    // 0.5 s sine at 441 Hz, peak 0.5, mono 22050 Hz; and 0.5 s sine at 882 Hz on the left
    // channel only, stereo 44100 Hz.
    static constexpr const char* kMonoWav = "audio/tone-mono-22050.wav";
    static constexpr const char* kLeftOgg = "audio/tone-left-44100.ogg";

    void SetUp() override { startAudio(true); }
    // A new engine with audio on the null device (headless) or on SDL's audio driver.
    void startAudio(bool headless) {
        platform::EngineOptions o = testOptions();
        o.contentDir = NOMVALE_TEST_DATA_DIR;
        createEngine(o);
        platform::installAudio(*engine, platform::PlatformConfig{.headless = headless});
        awaken();
    }

    const platform::AudioClip& clip(const char* path) {
        const platform::AudioClip* c = engine->assets().clip(path);
        EXPECT_NE(c, nullptr) << engine->assets().lastError();
        return *c;
    }
    platform::AudioSource& source(const std::string& name = "source") {
        return engine->scene().createObject(name).addComponent<platform::AudioSource>();
    }
    platform::AudioSystem& audio() { return *engine->system<platform::AudioSystem>(); }
    // Loudest sample the null device mixed in the last frame.
    float peak() { return audio().mixer().peak(); }
};

}  // namespace nvtest
