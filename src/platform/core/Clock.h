#pragma once
// Where the engine's frame time comes from: a fixed 1/60 s per frame when headless (so
// runs repeat exactly), measured wall time with a window. Also the local wall-clock
// date for the parts of the game that read the calendar.

#include <chrono>
#include <ctime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Real seconds since the previous call (the first call gives one step).
    virtual float nextFrameSeconds() = 0;
    // Total real seconds since the clock started; advances with nextFrameSeconds().
    virtual double now() const = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(float step = 1.0f / 60.0f) : step_(step) {}
    float nextFrameSeconds() override {
        now_ += step_;
        return step_;
    }
    double now() const override { return now_; }
    void setStep(float step) { step_ = step; }

private:
    float step_;
    double now_ = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()), last_(start_) {}
    float nextFrameSeconds() override {
        const auto t = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(t - last_).count();
        last_ = t;
        if (dt > 0.25f) dt = 0.25f;  // a stall (debugger, suspend) is not a leap in game time
        now_ += dt;
        return dt;
    }
    double now() const override { return now_; }

private:
    std::chrono::steady_clock::time_point start_, last_;
    double now_ = 0;
};

// The local calendar date and time.
struct LocalDateTime {
    int year, month, day, hour, minute, second;

    static LocalDateTime now() {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
};

}  // namespace platform
