#pragma once
// Resumes Tasks (Task.h) whose millisecond delays have passed, on the main thread, once
// per frame; keeps the list of live Task frames so shutdown can free the pending ones.
// Time is the engine's real time (the fixed clock when headless).

#include <coroutine>
#include <vector>

#include "platform/schedule/Task.h"

namespace platform {

class Time;

class AsyncScheduler {
public:
    explicit AsyncScheduler(const Time& time);
    ~AsyncScheduler();
    AsyncScheduler(const AsyncScheduler&) = delete;
    AsyncScheduler& operator=(const AsyncScheduler&) = delete;

    // The scheduler of the running engine (Tasks reach it from DelayMs).
    static AsyncScheduler* current();

    void resumeAfter(int milliseconds, std::coroutine_handle<> handle);
    void runDue();
    std::size_t pendingCount() const { return timers_.size(); }
    bool shuttingDown() const { return shuttingDown_; }

    void link(Task::promise_type& p);
    void unlink(Task::promise_type& p);

private:
    struct Timer {
        double due;
        std::coroutine_handle<> handle;
    };
    const Time& time_;
    std::vector<Timer> timers_;
    std::vector<Timer> due_;
    Task::promise_type* live_ = nullptr;
    bool shuttingDown_ = false;
};

}  // namespace platform
