/*
 * Gives scripts their routines and delayed calls by passing each request, with the behaviour as
 * owner, to the engine's two schedulers. No scheduling state is kept here.
 */
#include "platform/scene/Behaviour.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

// On refusal the routine, taken by value, is dropped and an empty id comes back.
RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || gameObject().isDestroying()) {
        Log::Warning("Routine not started: " + toString() + " is inactive");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (id) engine().routines().stop(id);
}

void Behaviour::StopAllRoutines() { engine().routines().stopAll(*this); }

void Behaviour::Invoke(std::string name, float delay, std::function<void()> call) {
    engine().delayedCalls().invoke(*this, std::move(name), delay, std::move(call));
}

// Goes through the same invoke as a single call, with the repeat rate added.
void Behaviour::InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> call) {
    engine().delayedCalls().invoke(*this, std::move(name), delay, std::move(call), repeatRate);
}

void Behaviour::CancelInvoke(std::string_view name) { engine().delayedCalls().cancel(*this, name); }

void Behaviour::CancelInvoke() { engine().delayedCalls().cancelAll(*this); }

bool Behaviour::IsInvoking(std::string_view name) const { return engine().delayedCalls().isInvoking(*this, name); }

// Reaches the engine through the owning object, so it must run while that object and its scene
// still exist.
void Behaviour::releaseScheduledWork() {
    engine().routines().stopAll(*this);
    engine().delayedCalls().cancelAll(*this);
}

}  // namespace platform
