#pragma once
// A handle to a running tween or sequence (see TweenManager). Setters return the handle
// so a tween reads as one statement:
//   tweens.Scale(card.transform(), 1.2f, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { ... });
// Handles are cheap values; a handle whose tween has ended does nothing.

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace platform {

class TweenManager;

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    Tween() = default;
    Tween(TweenManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}

    Tween& SetEase(Ease ease);
    // Seconds of scaled game time before the tween starts (and reads its start value).
    Tween& SetDelay(float seconds);
    // loops: number of plays, -1 for endless. Yoyo plays back and forth.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);
    // Stops the tween where it is; with complete, jumps to its end and calls OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Length of one play in seconds.
    float Duration() const;

    std::uint64_t id() const { return id_; }
    TweenManager* manager() const { return manager_; }

protected:
    TweenManager* manager_ = nullptr;
    std::uint64_t id_ = 0;
};

// Tweens and callbacks placed on one timeline, played as a single tween.
class Sequence : public Tween {
public:
    using Tween::Tween;
    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);  // starts with the previously appended one
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
};

}  // namespace platform
