#pragma once
// A device or subsystem plugged into the engine's frame (input, physics, drawing, audio,
// localization). The engine calls each phase in the order the systems were added.
// Frame order: beginFrame → (fixedUpdate behaviours, fixedStep)×n → beforeUpdate →
// Start/Update → routines, delayed calls, async steps, tweens → afterUpdate → render →
// destroys.

namespace platform {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Device events: input, window, pause/focus.
    virtual void beginFrame(Engine&) {}
    // One physics step, after the behaviours' FixedUpdate; deliver contacts here.
    virtual void fixedStep(Engine&) {}
    // Before Start/Update: pointer and key events to the scene.
    virtual void beforeUpdate(Engine&) {}
    // After routines and tweens: audio mixing, layout.
    virtual void afterUpdate(Engine&) {}
    virtual void render(Engine&) {}
    // Just before the scene is torn down.
    virtual void shutdown(Engine&) {}
};

}  // namespace platform
