#pragma once
// Base of the game's scripts: a component that receives frame calls and can run
// routines (Routine.h) and delayed calls of named operations (DelayedCalls.h).
// Routines stop when the object becomes inactive or the behaviour is destroyed; delayed
// calls go on while inactive and die with the behaviour.

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/schedule/Routine.h"

namespace platform {

class Behaviour : public Component {
public:
    Behaviour() { setReceivesFrameCalls(true); }

    // Starts a routine (it runs at once up to its first co_await). A behaviour whose
    // object is inactive cannot start routines: a warning is logged and nothing runs.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls `call` after `delay` seconds of scaled game time, under `name`.
    void Invoke(std::string name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Stops routines and cancels delayed calls (the scene calls it on destroy).
    void releaseScheduledWork();
};

}  // namespace platform
