#pragma once
// Frame time of the running engine. Scaled time follows the global time scale (0 freezes
// scaled waits, delayed calls, tweens and physics; per-frame calls still run); real time
// does not. While the app is paused (in the background) the game stands still: its frames
// pass no time, scaled or real, so routines, delayed calls, asynchronous waits, tweens and
// sounds go on from where they were on resume; only the clock time moves on. All values in
// seconds. The engine advances it once per frame from its clock.

#include <cstdint>

namespace platform {

class Time {
public:
    // Seconds of scaled game time of the current frame, and since start.
    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    // Real seconds of the current frame, and since start (time in the background left out).
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double realtimeSinceStartup() const { return realTime_; }
    // Seconds of the engine's clock since start, the background included (frame pacing).
    double clockTime() const { return clockTime_; }
    // Fixed physics step length in seconds of scaled game time.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    std::uint64_t frameCount() const { return frameCount_; }

    // Called by the engine at the start of each frame with the seconds of its clock since
    // the last frame; a frame standing still (the app paused) passes no game time.
    void advance(float clockSeconds, bool standingStill = false) {
        clockTime_ += clockSeconds;
        const float realSeconds = standingStill ? 0.0f : clockSeconds;
        unscaledDeltaTime_ = realSeconds;
        deltaTime_ = realSeconds * timeScale_;
        realTime_ += realSeconds;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    double clockTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
};

}  // namespace platform
