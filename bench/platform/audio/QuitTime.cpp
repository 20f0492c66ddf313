// Measures how long quitting takes with the sound card open: engine start with a window's
// audio (not headless), a looping clip, then the engine's teardown, which closes the audio
// device. Closing a PulseAudio device right after opening it used to block for seconds.
//
//   bench_audio_quit [seconds-of-play]   (default 0: quit right after opening)
//
// Prints the audio driver, the open and quit times in milliseconds, and fails (exit 1)
// when quitting took 0.5 s or more. Run by bench/run-audio-quit-bench.sh.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/PlatformConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A second of a quiet square wave, written as a 16-bit mono WAV into `dir`.
std::filesystem::path writeTone(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const auto file = dir / "tone.wav";
    constexpr std::uint32_t rate = 44100;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + rate * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(rate * 2);
    for (std::uint32_t i = 0; i < rate; ++i) u16(static_cast<std::uint16_t>(i % 100 < 50 ? 300 : -300));
    return out ? file : std::filesystem::path{};
}

}  // namespace

int main(int argc, char** argv) {
    const double playSeconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    const auto dir = std::filesystem::temp_directory_path() / ("nomvale-quit-bench-" + std::to_string(::getpid()));
    if (writeTone(dir).empty()) return 2;

    platform::EngineOptions options;
    options.headless = false;
    options.volatileSettings = true;
    options.dataDir = dir;
    options.contentDir = dir;
    auto engine = std::make_unique<platform::Engine>(options, std::make_unique<platform::RealClock>());

    const auto opening = Clock::now();
    platform::installAudio(*engine, platform::PlatformConfig{.headless = false});
    auto& audio = *engine->system<platform::AudioSystem>();
    const bool silent = audio.silent();  // waits for the open, which runs in the background
    const double openMs = msSince(opening);
    const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none";

    engine->scene().awaken();
    auto& source = engine->scene().createObject("music").addComponent<platform::AudioSource>();
    source.setClip(engine->assets().clip("tone.wav"));
    source.setLoop(true);
    source.Play();
    engine->step();
    if (playSeconds > 0) engine->runFor(playSeconds);

    const auto quitting = Clock::now();
    engine.reset();
    const double quitMs = msSince(quitting);
    std::filesystem::remove_all(dir);

    std::printf("driver=%s device=%s play=%.2fs open=%.1fms quit=%.1fms\n", driver.c_str(), silent ? "none" : "open",
                playSeconds, openMs, quitMs);
    return quitMs < 500.0 ? 0 : 1;
}
