/*
 * Drives each routine as an entry that owns its coroutine frame. An awaiter records in the promise
 * what the routine waits for; resumeAll() tests that with ready() and resumes those whose wait is
 * over, and finish() retires the ones that have ended. While routines run, entries are only
 * appended or marked as stopped. Removal waits for the end of resumeAll() with nothing executing,
 * because resume() and the loops keep indexes across calls that may start or stop routines.
 */
#include "platform/schedule/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Behaviour.h"

namespace platform {
namespace {
// Seconds of slack, so that rounding alone does not hold a wait back for another frame.
constexpr double kTimeEpsilon = 1e-6;
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine) {
    // The entry takes the frame over from the Routine object. The promise must be filled in before
    // the first resume, since the awaiters reach the scheduler through it.
    Routine::Handle h = routine.release();
    if (!h) return {};
    const std::uint64_t id = nextId_++;
    Routine::promise_type& p = h.promise();
    p.scheduler = this;
    p.owner = &owner;
    p.id = id;
    entries_.push_back({h, &owner, id, 0, false});
    resume(entries_.size() - 1);
    // The id comes back even if the routine already ended in its first resume; isRunning() is then
    // false. Ids count up, so an old one does not match a later routine.
    return {id};
}

RoutineId RoutineScheduler::startChild(Routine::promise_type& parent, Routine child) {
    Routine::Handle h = child.release();
    if (!h) return {};
    const std::uint64_t id = nextId_++;
    Routine::promise_type& p = h.promise();
    p.scheduler = this;
    p.owner = parent.owner;
    p.id = id;
    // Set before the child runs: a child that ends at once makes finish() reset this wait to None,
    // which a later assignment would overwrite.
    parent.wait = RoutineWait::Child;
    parent.child = id;
    entries_.push_back({h, parent.owner, id, parent.id, false});
    resume(entries_.size() - 1);
    return {id};
}

bool Routine::ChildAwaiter::await_suspend(Handle outer) {
    RoutineScheduler* s = outer.promise().scheduler;
    const RoutineId id = s->startChild(outer.promise(), std::move(child));
    // False lets the outer routine carry on without suspending when the child has already ended.
    return s->isRunning(id);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::ScaledTime;
    p.until = p.scheduler->time().time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::RealTime;
    p.until = p.scheduler->time().realtimeSinceStartup() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::Frame;
    p.waitFrame = p.scheduler->time().frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::Condition;
    // The awaiter lives in the suspended routine's frame, so this pointer holds until the routine
    // is resumed or destroyed.
    p.condition = &condition;
    p.conditionValue = expected;
}

RoutineScheduler::Entry* RoutineScheduler::findEntry(std::uint64_t id) {
    for (Entry& e : entries_)
        if (e.id == id && !e.stopped) return &e;
    return nullptr;
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    for (const Entry& e : entries_)
        if (e.id == id.value && !e.stopped) return true;
    return false;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::ready(const Routine::promise_type& p) const {
    switch (p.wait) {
        case RoutineWait::None:
            return true;
        case RoutineWait::Frame:
            return time_.frameCount() > p.waitFrame;
        case RoutineWait::ScaledTime:
            return time_.time() + kTimeEpsilon >= p.until;
        case RoutineWait::RealTime:
            return time_.realtimeSinceStartup() + kTimeEpsilon >= p.until;
        case RoutineWait::Condition:
            return (*p.condition)() == p.conditionValue;
        case RoutineWait::Child:
            // A parent is not polled while its child runs; finish() of the child resets the wait
            // to None.
            return false;
    }
    return false;
}

void RoutineScheduler::resume(std::size_t index) {
    executing_.push_back(entries_[index].id);
    Routine::Handle h = entries_[index].handle;
    h.promise().wait = RoutineWait::None;
    h.resume();
    executing_.pop_back();
    Entry& e = entries_[index];  // may have moved while the routine ran
    if (e.stopped) {
        // Stopped from inside itself: its frame could not be destroyed while running.
        if (e.handle) e.handle.destroy();
        e.handle = {};
        needsCompaction_ = true;
    } else if (h.done()) {
        finish(index);
    }
}

void RoutineScheduler::finish(std::size_t index) {
    Entry& e = entries_[index];
    Routine::Handle h = e.handle;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            Log::Error("Routine of " + (e.owner ? e.owner->toString() : std::string("?")) + " failed: " + ex.what());
        } catch (...) {
            Log::Error("Routine of " + (e.owner ? e.owner->toString() : std::string("?")) + " failed");
        }
    }
    const std::uint64_t parent = e.parent;
    e.stopped = true;
    e.handle = {};
    h.destroy();
    needsCompaction_ = true;
    // The parent is only marked ready, not resumed here. Its entry precedes the child's, so when
    // entry 1 ends during resumeAll(), its parent at entry 0 has already been passed over and
    // continues in the next pass.
    if (parent != 0)
        if (Entry* pe = findEntry(parent)) pe->handle.promise().wait = RoutineWait::None;
}

void RoutineScheduler::stop(RoutineId id) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.id != id.value || e.stopped) continue;
        // Marked before the frame and the children go, so a nested stop of the same id finds
        // nothing to do.
        e.stopped = true;
        needsCompaction_ = true;
        // A frame that is executing (on the current resume stack) is destroyed by
        // resume() once it suspends; any other can go now.
        const bool executing = std::find(executing_.begin(), executing_.end(), e.id) != executing_.end();
        if (!executing && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
        const std::uint64_t stoppedId = e.id;
        // A child has its own entry and frame, which destroying the parent's frame does not free,
        // so children are found by parent id and stopped recursively.
        for (std::size_t j = 0; j < entries_.size(); ++j)
            if (entries_[j].parent == stoppedId && !entries_[j].stopped) stop({entries_[j].id});
        return;
    }
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == &owner && !entries_[i].stopped) stop({entries_[i].id});
}

void RoutineScheduler::resumeAll() {
    // Routines started during this pass wait for the next one; start() has already run them up to
    // their first wait.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.handle) continue;
        bool go = false;
        try {
            go = ready(e.handle.promise());
        } catch (const std::exception& ex) {
            Log::Error(std::string("Routine wait condition failed: ") + ex.what());
            stop({e.id});
            continue;
        }
        if (go) resume(i);
    }
    if (needsCompaction_ && executing_.empty()) {
        std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.handle; });
        needsCompaction_ = false;
    }
}

}  // namespace platform
