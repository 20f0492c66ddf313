#pragma once
// A headless engine on the fixed 1/60 s clock with the audio system installed (null
// device) and tests/data as its content folder, for audio tests.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/PlatformConfig.h"
#include "platform/assets/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace nvtest {

inline platform::EngineOptions audioTestOptions() {
    platform::EngineOptions o;
    o.headless = true;
    o.volatileSettings = true;
    o.dataDir = std::filesystem::temp_directory_path() / ("nomvale-audio-test-" + std::to_string(::getpid()));
    o.contentDir = NOMVALE_TEST_DATA_DIR;
    return o;
}

class AudioTest : public ::testing::Test {
protected:
    // 0.5 s sine at 441 Hz, peak 0.5, mono 22050 Hz; and 0.5 s sine at 882 Hz on the left
    // channel only, stereo 44100 Hz.
    static constexpr const char* kMonoWav = "audio/tone-mono-22050.wav";
    static constexpr const char* kLeftOgg = "audio/tone-left-44100.ogg";

    void SetUp() override {
        platform::Log::ClearCaptured();
        platform::Log::SetEcho(false);
        engine = std::make_unique<platform::Engine>(audioTestOptions(), std::make_unique<platform::FixedClock>());
        platform::installAudio(*engine, platform::PlatformConfig{.headless = true});
        engine->scene().awaken();
    }
    void TearDown() override {
        engine.reset();
        platform::Log::SetEcho(true);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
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

    std::unique_ptr<platform::Engine> engine;
};

}  // namespace nvtest
