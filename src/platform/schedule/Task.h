#pragma once
// Asynchronous steps not tied to any object: a Task is a coroutine that starts at once,
// may `co_await DelayMs(n)` (n milliseconds of real time, resumed on the main thread by
// the engine's frame loop) or another Task, and ends by itself. Dropping a Task does not
// stop it (fire and forget); awaiting one resumes the awaiter when it ends.
//
//   Task PlayTwo() { Play(a); co_await DelayMs(a.lengthMs); Play(b); }
//
// An exception escaping a dropped Task is logged as an error; one escaping an awaited
// Task is rethrown to the awaiter. Pending Tasks are destroyed when the engine shuts down.

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

class AsyncScheduler;

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        bool detached = false;
        promise_type* prev = nullptr;
        promise_type* next = nullptr;

        promise_type();
        ~promise_type();
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&&) = delete;
    Task(const Task&) = delete;
    ~Task();

    bool done() const { return !handle_ || handle_.done(); }

    struct Awaiter {
        Handle handle;
        bool await_ready() const noexcept { return !handle || handle.done(); }
        void await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
            handle.promise().continuation = awaiting;
        }
        void await_resume() const {
            if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits `milliseconds` of real time inside a Task.
struct DelayMs {
    int milliseconds;
    explicit DelayMs(int ms) : milliseconds(ms) {}
    bool await_ready() const noexcept { return milliseconds < 0; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

}  // namespace platform
