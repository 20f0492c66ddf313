/*
 * Keeps delayed coroutines as timers and resumes the expired ones from runDue(), on its caller's
 * stack. A Task frame links itself into the current scheduler's live list when its promise is
 * built and unlinks when it is destroyed. The Task object owns the frame until it is dropped while
 * still pending; from then on the frame is detached and frees itself at its end, or the
 * scheduler's destructor frees it.
 */
#include "platform/schedule/AsyncScheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
AsyncScheduler* g_current = nullptr;
}

AsyncScheduler::AsyncScheduler(const Time& time) : time_(time) {
    timers_.reserve(64);
    due_.reserve(64);
    g_current = this;
}

AsyncScheduler::~AsyncScheduler() {
    // Set first, so that a Task held inside a destroyed frame frees its own pending frame instead
    // of detaching it.
    shuttingDown_ = true;
    timers_.clear();
    // Free the frames nobody owns (dropped Tasks); each frees the Tasks it holds.
    std::vector<std::coroutine_handle<Task::promise_type>> roots;
    // Collected before any is destroyed, because destroying a frame unlinks it from the list being
    // walked.
    for (Task::promise_type* p = live_; p; p = p->next)
        if (p->detached) roots.push_back(std::coroutine_handle<Task::promise_type>::from_promise(*p));
    for (auto h : roots) h.destroy();
    if (g_current == this) g_current = nullptr;
}

AsyncScheduler* AsyncScheduler::current() { return g_current; }

void AsyncScheduler::link(Task::promise_type& p) {
    p.next = live_;
    if (live_) live_->prev = &p;
    live_ = &p;
}

void AsyncScheduler::unlink(Task::promise_type& p) {
    if (p.prev) p.prev->next = p.next;
    if (p.next) p.next->prev = p.prev;
    if (live_ == &p) live_ = p.next;
    p.prev = p.next = nullptr;
}

void AsyncScheduler::resumeAfter(int milliseconds, std::coroutine_handle<> handle) {
    // Dividing by 1000.0 keeps the fraction: 250 ms asked for at time 10 falls due at 10.25.
    timers_.push_back({time_.realtimeSinceStartup() + milliseconds / 1000.0, handle});
}

void AsyncScheduler::runDue() {
    const double now = time_.realtimeSinceStartup() + 1e-6;
    due_.clear();
    for (const Timer& t : timers_)
        if (t.due <= now) due_.push_back(t);
    if (due_.empty()) return;
    // Expired timers leave the list before any handle is resumed, because a resumed step may call
    // resumeAfter() and grow timers_.
    std::erase_if(timers_, [now](const Timer& t) { return t.due <= now; });
    // Oldest deadline first; resumed steps may add new timers for later frames.
    std::stable_sort(due_.begin(), due_.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (const Timer& t : due_) t.handle.resume();
    due_.clear();
}

Task::promise_type::promise_type() {
    if (AsyncScheduler* s = AsyncScheduler::current()) s->link(*this);
}

Task::promise_type::~promise_type() {
    if (AsyncScheduler* s = AsyncScheduler::current()) s->unlink(*this);
}

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // Control passes straight to the awaiter. The finished frame stays, since await_resume() still
    // reads its error; the awaited Task object frees it later.
    if (p.continuation) return p.continuation;
    if (p.detached) {
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Asynchronous step failed: ") + e.what());
            } catch (...) {
                Log::Error("Asynchronous step failed");
            }
        }
        // No Task object is left to free this frame. The promise goes with it, so p must not be
        // used after this.
        h.destroy();
    }
    return std::noop_coroutine();
}

Task::~Task() {
    if (!handle_) return;
    if (handle_.done()) {
        handle_.destroy();
        return;
    }
    AsyncScheduler* s = AsyncScheduler::current();
    if (!s || s->shuttingDown()) {
        handle_.destroy();
    } else {
        handle_.promise().detached = true;
    }
}

void DelayMs::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    if (AsyncScheduler* s = AsyncScheduler::current()) s->resumeAfter(milliseconds, h);
}

}  // namespace platform
