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
#include <optional>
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

// The measured run: the game in a window with the sound card, its frames paced to `fps` on
// the real clock, and the lags gathered page by page.
class LagBench {
public:
    explicit LagBench(int fps) : fps_(fps), period_(1'000'000'000LL / fps) {}

    // Builds the game and runs past its splash; an exit status when there is nothing to
    // measure.
    std::optional<int> start();
    // Every page of every story (or of story `only` when it is 0 or more) read aloud.
    void measureStories(int only);
    void report() const;
    void finish() {
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
    }

private:
    // One frame (drawn and presented by step), then `measure`, then the wait for the next.
    template <class Measure>
    void frame(const Measure& measure) {
        const auto now = SteadyClock::now();
        intervals_.add(std::chrono::duration<double>(now - lastFrame_).count());
        lastFrame_ = now;
        engine_->step();
        measure();
        deadline_ += period_;
        std::this_thread::sleep_until(deadline_);
        if (SteadyClock::now() > deadline_ + period_) deadline_ = SteadyClock::now();  // fell behind
    }
    void measurePage(platform::GameObject& page, const platform::AudioClip* clip, int s, int p);

    const int fps_;
    const std::chrono::nanoseconds period_;
    std::filesystem::path dataDir_;
    std::unique_ptr<platform::Engine> engine_;
    platform::AudioSource* voice_ = nullptr;
    SteadyClock::time_point deadline_, lastFrame_;
    Stats intervals_;  // real seconds from one frame's start to the next
    Stats all_, lastWords_, firstWords_, clock_;
};

std::optional<int> LagBench::start() {
    platform::EngineOptions options;
    options.headless = false;
    options.volatileSettings = true;
    options.dataDir = dataDir_ =
        std::filesystem::temp_directory_path() / ("nomvale-lag-bench-" + std::to_string(::getpid()));
    engine_ = std::make_unique<platform::Engine>(options, std::make_unique<platform::RealClock>());
    std::string error;
    platform::PlatformConfig config;
    config.headless = false;
    config.width = 1280;
    config.height = 720;
    if (!platform::installPlatform(*engine_, config, error) || !Nomvale::InstallGame(*engine_, error)) {
        std::fprintf(stderr, "bench_readalong_lag: %s\n", error.c_str());
        return 2;
    }
    platform::SceneLoader loader(engine_->scene(), engine_->assets(), platform::ComponentRegistry::global());
    if (!loader.load("scenes/game.json")) {
        std::fprintf(stderr, "bench_readalong_lag: the game scene cannot be loaded\n");
        return 2;
    }
    engine_->scene().awaken();
    Nomvale::StartGame(*engine_);
    if (engine_->system<platform::AudioSystem>()->silent()) {
        std::fprintf(stderr, "bench_readalong_lag: no sound card (set SDL_AUDIODRIVER, or run a sound server)\n");
        return 1;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    engine_->system<platform::GraphicsSystem>()->setFrameRateCap(0);  // paced here, at --fps
    deadline_ = lastFrame_ = SteadyClock::now();
    for (int i = 0; i < 3 * fps_; ++i) frame([] {});  // splash, the sound card settling

    Nomvale::SoundManager::inst->isVocalEnabled(true);
    platform::GameObject* voiceObject = engine_->scene().find("Managers/vocalSource");
    voice_ = voiceObject ? voiceObject->getComponent<platform::AudioSource>() : nullptr;
    if (!voice_) {
        std::fprintf(stderr, "bench_readalong_lag: no Managers/vocalSource in the game scene\n");
        return 2;
    }
    std::printf("driver=%s fps=%d (lag = narration position as mixed - start of the red word; ms)\n",
                driver ? driver : "?", fps_);
    return std::nullopt;
}

void LagBench::measureStories(int only) {
    StoryManager& manager = *StoryManager::instance.get();
    for (int s = 0; s < static_cast<int>(manager.stories.size()); ++s) {
        if (only >= 0 && s != only) continue;
        platform::GameObject* root = manager.stories[static_cast<std::size_t>(s)].get();
        for (int p = 0; root && p <= StoryManager::kLastPage && p < static_cast<int>(root->childCount()); ++p) {
            manager.storyNO = s;
            manager.pageNO = p;
            manager.OpenStoryPage();
            platform::GameObject& page = root->child(static_cast<std::size_t>(p));
            const std::vector<const platform::AudioClip*> playing = voice_->playingClips();
            if (!page.getComponent<HighlightTextOnTime>() || playing.empty()) {
                std::printf("story %d page %d: no read-along or no narration\n", s + 1, p);
                page.setActive(false);
                continue;
            }
            measurePage(page, playing.back(), s, p);
            Nomvale::SoundManager::inst->StopStorySound();
            page.setActive(false);
            frame([] {});
        }
    }
}

void LagBench::measurePage(platform::GameObject& page, const platform::AudioClip* clip, int s, int p) {
    const HighlightTextOnTime& text = *page.getComponent<HighlightTextOnTime>();
    const std::vector<float>& stops = text.textHighlighterStopTimeList;
    Stats pageStats;
    int shown = -1;
    bool done = false;
    const auto started = SteadyClock::now();  // the narration was just started
    while (!done && SteadyClock::now() - started < std::chrono::seconds(120)) {
        frame([&] {
            const int red = text.highlightedWord();
            const double position = voice_->playbackSeconds(clip);
            if (red == shown) {
                done = red + 1 >= static_cast<int>(stops.size()) && position < 0;
                return;
            }
            const double sinceStart = std::chrono::duration<double>(SteadyClock::now() - started).count();
            for (int w = shown + 1; w <= red && position >= 0; ++w) {
                const double begins = w == 0 ? 0.0 : stops[static_cast<std::size_t>(w - 1)];
                const double lag = position - begins;
                pageStats.add(lag);
                all_.add(lag);
                clock_.add(sinceStart - begins);
                if (w == 0) firstWords_.add(lag);
                if (w + 1 == static_cast<int>(stops.size())) {
                    pageStats.last = lag;
                    lastWords_.add(lag);
                }
            }
            shown = red;
        });
    }
    std::printf("story %d page %d: %3zu words  lag mean %6.1f  min %6.1f  max %6.1f  last word %6.1f\n", s + 1, p,
                pageStats.lags.size(), ms(pageStats.mean()), ms(pageStats.min()), ms(pageStats.max()),
                ms(pageStats.last));
}

void LagBench::report() const {
    std::printf(
        "all %zu words: lag mean %.1f  median %.1f  p95 %.1f  min %.1f  max %.1f; first words mean %.1f; last words "
        "mean %.1f max %.1f\n",
        all_.lags.size(), ms(all_.mean()), ms(all_.percentile(0.5)), ms(all_.percentile(0.95)), ms(all_.min()),
        ms(all_.max()), ms(firstWords_.mean()), ms(lastWords_.mean()), ms(lastWords_.max()));
    std::printf("against the real time since the narration started: mean %.1f  median %.1f  p95 %.1f  max %.1f\n",
                ms(clock_.mean()), ms(clock_.percentile(0.5)), ms(clock_.percentile(0.95)), ms(clock_.max()));
    std::printf("frame intervals: mean %.1f  median %.1f  p95 %.1f  max %.1f (target %.1f)\n", ms(intervals_.mean()),
                ms(intervals_.percentile(0.5)), ms(intervals_.percentile(0.95)), ms(intervals_.max()), 1000.0 / fps_);
}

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
    LagBench bench(fps);
    if (const std::optional<int> failed = bench.start()) return *failed;
    bench.measureStories(onlyStory);
    bench.report();
    bench.finish();
    return 0;
}
