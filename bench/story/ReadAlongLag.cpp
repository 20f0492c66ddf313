// How far the red word of the read-along is from the narration, in a real window with the
// sound card: the game scene with its content, every story page opened in turn with the
// read-to-me voice on, frames paced to a target rate on the real clock. Each time a word
// turns red, the narration's playback position (as mixed; the speaker is a device buffer
// later) is compared with the moment that word begins in the timing file (the stop time of
// the word before it): lag = position - that moment, positive when the red word is late.
// The same is given against the real time since the narration was started, which leaves
// out how far ahead of the speaker the device mixes.
//
//   bench_readalong_lag [--fps N] [--story S]   (default 60 fps, every story)
//
// Prints one line per page and a summary; run by bench/run-readalong-lag.sh. Exit 1 when
// the sound card could not be opened (nothing to measure against), 2 on bad arguments.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/GameSetup.h"
#include "audio/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/SceneLoader.h"
#include "story/HighlightTextOnTime.h"
#include "story/StoryManager.h"

namespace {

using Nomvale::StoryManager::StoryManager;
using Nomvale::UI::Story::HighlightTextOnTime;
using SteadyClock = std::chrono::steady_clock;

struct Stats {
    std::vector<double> lags;  // seconds
    double last = 0;           // lag of the last word
    void add(double lag) { lags.push_back(lag); }
    double mean() const {
        double sum = 0;
        for (double l : lags) sum += l;
        return lags.empty() ? 0 : sum / static_cast<double>(lags.size());
    }
    double percentile(double q) const {
        if (lags.empty()) return 0;
        std::vector<double> sorted = lags;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(std::lround(q * static_cast<double>(sorted.size() - 1)))];
    }
    double min() const { return lags.empty() ? 0 : *std::min_element(lags.begin(), lags.end()); }
    double max() const { return lags.empty() ? 0 : *std::max_element(lags.begin(), lags.end()); }
};

double ms(double seconds) { return seconds * 1000.0; }

}  // namespace

int main(int argc, char** argv) {
    int fps = 60, onlyStory = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--fps" && i + 1 < argc)
            fps = std::atoi(argv[++i]);
        else if (a == "--story" && i + 1 < argc)
            onlyStory = std::atoi(argv[++i]) - 1;
        else {
            std::fprintf(stderr, "usage: bench_readalong_lag [--fps N] [--story S]\n");
            return 2;
        }
    }
    if (fps <= 0) return 2;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a line per page as it is measured
    platform::Log::SetEcho(true, platform::LogLevel::Error);

    platform::EngineOptions options;
    options.headless = false;
    options.volatileSettings = true;
    options.dataDir = std::filesystem::temp_directory_path() / ("nomvale-lag-bench-" + std::to_string(::getpid()));
    auto engine = std::make_unique<platform::Engine>(options, std::make_unique<platform::RealClock>());
    std::string error;
    platform::PlatformConfig config;
    config.headless = false;
    config.width = 1280;
    config.height = 720;
    if (!platform::installPlatform(*engine, config, error) || !Nomvale::InstallGame(*engine, error)) {
        std::fprintf(stderr, "bench_readalong_lag: %s\n", error.c_str());
        return 2;
    }
    platform::SceneLoader loader(engine->scene(), engine->assets(), platform::ComponentRegistry::global());
    if (!loader.load("scenes/game.json")) {
        std::fprintf(stderr, "bench_readalong_lag: the game scene cannot be loaded\n");
        return 2;
    }
    engine->scene().awaken();
    Nomvale::StartGame(*engine);
    if (engine->system<platform::AudioSystem>()->silent()) {
        std::fprintf(stderr, "bench_readalong_lag: no sound card (set SDL_AUDIODRIVER, or run a sound server)\n");
        return 1;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    engine->system<platform::GraphicsSystem>()->setFrameRateCap(0);  // paced here, at --fps

    const std::chrono::nanoseconds period(1'000'000'000LL / fps);
    auto deadline = SteadyClock::now();
    // One frame (drawn and presented by step), then `measure`, then the wait for the next.
    Stats intervals;  // real seconds from one frame's start to the next
    auto lastFrame = SteadyClock::now();
    const auto frame = [&](const auto& measure) {
        const auto now = SteadyClock::now();
        intervals.add(std::chrono::duration<double>(now - lastFrame).count());
        lastFrame = now;
        engine->step();
        measure();
        deadline += period;
        std::this_thread::sleep_until(deadline);
        if (SteadyClock::now() > deadline + period) deadline = SteadyClock::now();  // fell behind
    };
    const auto nothing = [] {};
    for (int i = 0; i < 3 * fps; ++i) frame(nothing);  // splash, the sound card settling

    Nomvale::SoundManager& sound = *Nomvale::SoundManager::inst.get();
    sound.isVocalEnabled(true);
    platform::GameObject* voiceObject = engine->scene().find("Managers/vocalSource");
    platform::AudioSource* voiceSource = voiceObject ? voiceObject->getComponent<platform::AudioSource>() : nullptr;
    if (!voiceSource) {
        std::fprintf(stderr, "bench_readalong_lag: no Managers/vocalSource in the game scene\n");
        return 2;
    }
    platform::AudioSource& voice = *voiceSource;
    StoryManager& manager = *StoryManager::instance.get();

    std::printf("driver=%s fps=%d (lag = narration position as mixed - start of the red word; ms)\n",
                driver ? driver : "?", fps);
    Stats all, lastWords, firstWords, clock;
    for (int s = 0; s < static_cast<int>(manager.stories.size()); ++s) {
        if (onlyStory >= 0 && s != onlyStory) continue;
        platform::GameObject* root = manager.stories[static_cast<std::size_t>(s)].get();
        for (int p = 0; root && p <= StoryManager::kLastPage && p < static_cast<int>(root->childCount()); ++p) {
            manager.storyNO = s;
            manager.pageNO = p;
            manager.OpenStoryPage();
            platform::GameObject& page = root->child(static_cast<std::size_t>(p));
            const HighlightTextOnTime* text = page.getComponent<HighlightTextOnTime>();
            const std::vector<const platform::AudioClip*> playing = voice.playingClips();
            if (!text || playing.empty()) {
                std::printf("story %d page %d: no read-along or no narration\n", s + 1, p);
                page.setActive(false);
                continue;
            }
            const platform::AudioClip* clip = playing.back();
            const std::vector<float>& stops = text->textHighlighterStopTimeList;
            Stats pageStats;
            int shown = -1;
            bool done = false;
            const auto started = SteadyClock::now();  // the narration was just started
            while (!done && SteadyClock::now() - started < std::chrono::seconds(120)) {
                frame([&] {
                    const int red = text->highlightedWord();
                    const double position = voice.playbackSeconds(clip);
                    if (red == shown) {
                        done = red + 1 >= static_cast<int>(stops.size()) && position < 0;
                        return;
                    }
                    const double sinceStart = std::chrono::duration<double>(SteadyClock::now() - started).count();
                    for (int w = shown + 1; w <= red && position >= 0; ++w) {
                        const double begins = w == 0 ? 0.0 : stops[static_cast<std::size_t>(w - 1)];
                        const double lag = position - begins;
                        pageStats.add(lag);
                        all.add(lag);
                        clock.add(sinceStart - begins);
                        if (w == 0) firstWords.add(lag);
                        if (w + 1 == static_cast<int>(stops.size())) {
                            pageStats.last = lag;
                            lastWords.add(lag);
                        }
                    }
                    shown = red;
                });
            }
            std::printf("story %d page %d: %3zu words  lag mean %6.1f  min %6.1f  max %6.1f  last word %6.1f\n", s + 1,
                        p, pageStats.lags.size(), ms(pageStats.mean()), ms(pageStats.min()), ms(pageStats.max()),
                        ms(pageStats.last));
            sound.StopStorySound();
            page.setActive(false);
            frame(nothing);
        }
    }
    std::printf(
        "all %zu words: lag mean %.1f  median %.1f  p95 %.1f  min %.1f  max %.1f; first words mean %.1f; last words "
        "mean %.1f max %.1f\n",
        all.lags.size(), ms(all.mean()), ms(all.percentile(0.5)), ms(all.percentile(0.95)), ms(all.min()),
        ms(all.max()), ms(firstWords.mean()), ms(lastWords.mean()), ms(lastWords.max()));
    std::printf("against the real time since the narration started: mean %.1f  median %.1f  p95 %.1f  max %.1f\n",
                ms(clock.mean()), ms(clock.percentile(0.5)), ms(clock.percentile(0.95)), ms(clock.max()));
    std::printf("frame intervals: mean %.1f  median %.1f  p95 %.1f  max %.1f (target %.1f)\n", ms(intervals.mean()),
                ms(intervals.percentile(0.5)), ms(intervals.percentile(0.95)), ms(intervals.max()), 1000.0 / fps);
    engine.reset();
    std::filesystem::remove_all(options.dataDir);
    return 0;
}
