/*
 * Holds all calls in one vector and fires the due ones from run(). Cancelling only marks an entry;
 * run() erases marked entries after its loop, so its indexes stay valid while a call schedules or
 * cancels others.
 */
#include "platform/schedule/DelayedCalls.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Behaviour.h"

namespace platform {

void DelayedCalls::invoke(Behaviour& owner, std::string name, float delay, std::function<void()> call,
                          float repeatRate) {
    // The entry shares the life token, so run() can tell that the owner is gone without following
    // its pointer, which serves only for comparison. A negative delay counts as zero.
    calls_.push_back({&owner, owner.lifeToken(), std::move(name), time_.time() + std::max(0.0f, delay), repeatRate,
                      std::move(call), false});
}

void DelayedCalls::cancel(const Behaviour& owner, std::string_view name) {
    for (Call& c : calls_)
        if (c.owner == &owner && c.name == name) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Behaviour& owner) {
    for (Call& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
}

bool DelayedCalls::isInvoking(const Behaviour& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner && c.name == name; });
}

bool DelayedCalls::isInvoking(const Behaviour& owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.cancelled && c.owner == &owner; });
}

std::size_t DelayedCalls::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void DelayedCalls::run() {
    if (running_) return;
    running_ = true;
    const double now = time_.time() + 1e-6;
    // Calls scheduled by a call wait for a later frame.
    const std::size_t n = calls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].due > now) continue;
        if (!calls_[i].ownerLife->alive) {
            calls_[i].cancelled = true;
            continue;
        }
        std::function<void()> fn = calls_[i].call;  // the call may add calls (moving the vector)
        // The entry is updated before the call, so a cancel made inside the call sticks. Repeats
        // advance from the old deadline, at most one per run: with due 1.0 and rate 0.5, a run at
        // 2.2 fires once and sets 1.5, leaving the rest to later runs. A rate of zero or less
        // fires once.
        if (calls_[i].repeatRate > 0) {
            calls_[i].due += calls_[i].repeatRate;
        } else {
            calls_[i].cancelled = true;
        }
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error("Delayed call \"" + calls_[i].name + "\" failed: " + e.what());
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
    running_ = false;
}

}  // namespace platform
