#pragma once
// Delayed calls of named operations: run `call` after `delay` seconds of scaled game time
// (optionally repeating every `repeatRate` seconds), owned by a behaviour. They keep
// running while the owner is inactive, are cancelled by name or all at once, and die
// with their owner. The engine calls run() once per frame.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Behaviour;
class Time;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) { calls_.reserve(128); }

    void invoke(Behaviour& owner, std::string name, float delay, std::function<void()> call, float repeatRate = -1);
    void cancel(const Behaviour& owner, std::string_view name);
    void cancelAll(const Behaviour& owner);
    bool isInvoking(const Behaviour& owner, std::string_view name) const;
    bool isInvoking(const Behaviour& owner) const;
    void run();
    std::size_t pendingCount() const;

private:
    struct Call {
        const Behaviour* owner;
        std::shared_ptr<LifeToken> ownerLife;
        std::string name;
        double due;
        float repeatRate;
        std::function<void()> call;
        bool cancelled;
    };
    const Time& time_;
    std::vector<Call> calls_;
    bool running_ = false;
};

}  // namespace platform
