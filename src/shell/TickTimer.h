#pragma once
// The app-wide beat: OnUpdateTick is raised every frame, OnTick once per second of
// accumulated game time (scaled: a time scale of 0 stops it). When the app comes back
// from the background, the whole seconds of wall-clock time spent away are credited, so
// the missed ticks follow, one per frame. One TickTimer exists in the game scene; the
// events are class-level and outlive it, and subscribers remove their own handlers.
//
//   TickTimer::OnTick.Add(this, &StoryBase::OnSecond);
//
// Background: the platform's pause and focus notifications (platform::AppLifecycle) mark
// the moment of going away (pause) and give the credit (focus gained). The focus the app
// has when the timer starts counts as the first gain, which credits nothing.
// Units: seconds. Main thread only.

#include <cstdint>
#include <functional>

#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/schedule/Routine.h"

namespace Nomvale::Utils {

class TickTimer : public platform::Behaviour {
public:
    static platform::Event<> OnTick;
    static platform::Event<> OnUpdateTick;
    static constexpr float MAX_TIMER_TICK = 1.0f;

    float tickTimer = 0;  // game seconds towards the next tick, plus background credit
    bool isInBg = false;
    std::int32_t counterValue = 0;  // whole seconds counted since start or the last return
    std::int32_t focusCounter = 0;
    std::int32_t pauseCounter = 0;
    platform::LocalDateTime lastMinimize{};  // local wall clock
    double minimizedSeconds = 0;             // length of the last stay in the background

    // The local wall clock; tests replace it.
    std::function<platform::LocalDateTime()> localNow = &platform::LocalDateTime::now;

    void GoToMinimize();
    void GoToMaximize();
    void OnPauseChanged(bool isGamePause);
    void OnFocusChanged(bool isGameFocus);

    void OnEnabled() override;
    void Start() override;
    void Update() override;
    void OnDisabled() override;

    // Seconds from `from` to `to` on the local calendar (negative when `to` is earlier).
    static double SecondsBetween(const platform::LocalDateTime& from, const platform::LocalDateTime& to);

private:
    platform::Routine StartCounter();
};

}  // namespace Nomvale::Utils
