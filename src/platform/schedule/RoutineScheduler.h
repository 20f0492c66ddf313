#pragma once
// Runs the frame-scheduled routines of all behaviours (see Routine.h). The engine calls
// resumeAll() once per frame after Update; Behaviour starts and stops routines through
// it. No allocation happens per frame once routines are running.

#include <cstdint>
#include <vector>

#include "platform/schedule/Routine.h"

namespace platform {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {
        entries_.reserve(512);
        executing_.reserve(16);
    }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId start(Behaviour& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Behaviour& owner);
    void resumeAll();

    std::size_t runningCount() const;
    bool isRunning(RoutineId id) const;
    const Time& time() const { return time_; }

    // Used by awaiters.
    RoutineId startChild(Routine::promise_type& parent, Routine child);

private:
    struct Entry {
        Routine::Handle handle;
        Behaviour* owner;
        std::uint64_t id;
        std::uint64_t parent;
        bool stopped;
    };
    bool ready(const Routine::promise_type& p) const;
    void resume(std::size_t index);
    void finish(std::size_t index);
    Entry* findEntry(std::uint64_t id);

    const Time& time_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::vector<std::uint64_t> executing_;  // ids of routines being resumed, innermost last
    bool needsCompaction_ = false;
};

}  // namespace platform
