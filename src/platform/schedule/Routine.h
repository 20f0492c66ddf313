#pragma once
// Frame-scheduled routines: C++20 coroutines owned by a Behaviour and resumed by the
// engine once per frame (after Update). A routine runs synchronously up to its first
// co_await when started, and is stopped when its object becomes inactive, when its
// behaviour is destroyed, and by StopRoutine / StopAllRoutines.
//
//   Routine Blink() {
//       for (;;) {
//           co_await WaitForSeconds(0.5f);      // scaled game time (frozen at time scale 0)
//           co_await NextFrame();               // exactly one frame
//           co_await WaitUntil([&] { return ready; });  // checked once per frame
//           co_await Child();                   // runs another routine to its end
//       }
//   }
//
// An exception escaping a routine ends that routine only; it is logged as an error.
//
// GCC 12 destroys some temporaries of a co_await expression twice: a lambda that captures
// a value with a destructor (a shared_ptr, a string) must not be written inside the
// co_await. Capture by reference, or name the awaiter first:
//   WaitUntil loaded([handle] { return handle->isDone(); });
//   co_await loaded;

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Behaviour;
class RoutineScheduler;

enum class RoutineWait : std::uint8_t { None, Frame, ScaledTime, RealTime, Condition, Child };

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        Behaviour* owner = nullptr;
        std::uint64_t id = 0;
        RoutineWait wait = RoutineWait::None;
        double until = 0;
        std::uint64_t waitFrame = 0;
        const std::function<bool()>* condition = nullptr;
        bool conditionValue = true;
        std::uint64_t child = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside another one runs it (owned by the same behaviour) and
    // resumes the outer routine when it has finished.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_{};
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// Identifies a started routine for StopRoutine; 0 means none.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// Waits `seconds` of scaled game time.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time (not frozen by the time scale).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until `condition` holds (or, for WaitWhile, stops holding), checked once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool expected = true;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c) : WaitUntil(std::move(c)) { expected = false; }
};

}  // namespace platform
