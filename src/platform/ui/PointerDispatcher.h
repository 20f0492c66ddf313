#pragma once
// Turns the primary pointer's press, movement and release into the pointer hooks of the
// scene's components (Component.h). The object under a press is the top-most interface
// element (InterfaceRaycaster.h) or, when none is hit, the top-most 2D collider under the
// pointer in the world. Its chain (the object and its parents) is kept for the whole
// gesture, and every event walks it as PointerHandler.h describes:
//   press    OnPointerDown
//   move     OnPointerDrag, once per frame with movement while pressed; `dragging` turns
//            true once the pointer is more than the drag threshold away from the press
//   release  OnPointerUp (also to the object that took the drag, if the walk missed it),
//            then OnPointerClick when the pointer did not drag and is released over the
//            same clickable object it was pressed on.
// Receivers get positions in their own space: canvas pixels under a canvas, world units
// otherwise. An exception from a hook is logged as an error and the walk goes on.
//
// Owned by Input, which calls it in the frame's beforeUpdate phase.

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/InterfaceRaycaster.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Camera;
class Component;
class GameObject;
class Scene;

class PointerDispatcher {
public:
    // Movement in screen pixels beyond which a press becomes a drag.
    explicit PointerDispatcher(float dragThresholdPixels) : dragThreshold_(dragThresholdPixels) {}

    void press(Scene& scene, Vec2 screen);
    void move(Scene& scene, Vec2 screen);
    void release(Scene& scene, Vec2 screen);

    // The object a press at this screen point would reach: the interface element, else the
    // object of the collider; nullptr over nothing.
    GameObject* objectAt(Scene& scene, Vec2 screen);
    // The top-most interface element at this screen point, or nullptr.
    GameObject* interfaceObjectAt(Scene& scene, Vec2 screen);

    // The object that took the current press (nullptr when the pointer is up).
    GameObject* pressedObject() const { return pressed_.get(); }
    bool dragging() const { return dragging_; }
    float dragThreshold() const { return dragThreshold_; }

private:
    using Chain = std::vector<Ref<GameObject>>;
    static void chainOf(GameObject* hit, Chain& out);
    // Index in `chain` of the first object with a control taking `hook`, or -1.
    static int takerIndex(const Chain& chain, PointerHook hook);
    // Calls `hook` on the chain's objects up to and including the taker; returns its index.
    int walk(const Chain& chain, PointerHook hook, Vec2 screen);
    void deliver(GameObject& object, PointerHook hook, Vec2 screen);
    PointerEvent eventFor(const GameObject& object, Vec2 screen);
    Vec2 toSpace(const GameObject& object, Vec2 screen);

    float dragThreshold_;
    InterfaceRaycaster raycaster_;
    Chain chain_;  // the pressed object and its parents, for the whole gesture
    Chain scratch_;
    std::vector<Ref<Component>> receivers_;
    Ref<GameObject> pressed_;
    Ref<GameObject> dragTaker_;
    Vec2 pressScreen_;
    Vec2 lastScreen_;
    Vec2 previousScreen_;
    bool held_ = false;
    bool dragging_ = false;
    // Per dispatch: the main camera, looked up once.
    const Camera* camera_ = nullptr;
    bool cameraKnown_ = false;
};

}  // namespace platform
