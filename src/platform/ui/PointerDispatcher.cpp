/*
 * Runs one pointer gesture at a time: press records the chain of objects under the pointer, move
 * and release send hooks along that same chain, and release clears it. walk decides how far up a
 * hook travels, deliver calls it on one object's components, and eventFor builds the event in that
 * object's own space. Both pressed_ and dragTaker_ live until the end of release, so Up and Click
 * events still carry the pressed object. The chain holds Refs, which are tested again before use
 * because hooks may destroy objects in the middle of a gesture.
 */
#include "platform/ui/PointerDispatcher.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"
#include "platform/render/Screen.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

const char* hookName(PointerHook hook) {
    switch (hook) {
        case PointerHook::Down:
            return "OnPointerDown";
        case PointerHook::Drag:
            return "OnPointerDrag";
        case PointerHook::Up:
            return "OnPointerUp";
        case PointerHook::Click:
            return "OnPointerClick";
    }
    // Reached only by a value outside the enumerators.
    return "pointer hook";
}

// A disabled control does not count, so it lets the event go on to the parents.
bool takes(const GameObject& object, PointerHook hook) {
    for (const auto& c : object.components()) {
        const auto* h = dynamic_cast<const PointerHandler*>(c.get());
        if (h && c->isActiveAndEnabled() && h->takesPointer(hook)) return true;
    }
    return false;
}

}  // namespace

GameObject* PointerDispatcher::interfaceObjectAt(Scene& scene, Vec2 screen) {
    const InterfaceRaycaster::Hit hit = raycaster_.raycast(scene, screen);
    return hit ? &hit.graphic->gameObject() : nullptr;
}

// Any interface hit hides the world behind it, even one that takes no hook. Without a main camera
// the colliders cannot be tested and nothing is hit.
GameObject* PointerDispatcher::objectAt(Scene& scene, Vec2 screen) {
    if (GameObject* o = interfaceObjectAt(scene, screen)) return o;
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const std::vector<Collider2D*> colliders = Physics2D::overlapPoint(camera->screenToWorld(screen));
    return colliders.empty() ? nullptr : &colliders.front()->gameObject();
}

// The loop stops before the object that has no parent, so a hit on the root itself gives an empty
// chain, the same as hitting nothing.
void PointerDispatcher::chainOf(GameObject* hit, Chain& out) {
    out.clear();
    for (GameObject* o = hit; o && o->parent(); o = o->parent()) out.emplace_back(o);  // the root holds nothing
}

int PointerDispatcher::takerIndex(const Chain& chain, PointerHook hook) {
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (const GameObject* o = chain[i].get(); o && takes(*o, hook)) return static_cast<int>(i);
    return -1;
}

void PointerDispatcher::press(Scene& scene, Vec2 screen) {
    // A second press without a release first ends the old gesture at its last known point, so the
    // objects pressed before still get their Up.
    if (held_) release(scene, lastScreen_);
    held_ = true;
    dragging_ = false;
    pressScreen_ = lastScreen_ = previousScreen_ = screen;
    cameraKnown_ = false;
    chainOf(objectAt(scene, screen), chain_);
    pressed_ = nullptr;
    dragTaker_ = nullptr;
    if (chain_.empty()) return;
    const int taker = takerIndex(chain_, PointerHook::Down);
    // With no taker the hit object itself, index 0, counts as pressed. This is set before the walk
    // so that the Down events already carry it.
    pressed_ = chain_[taker < 0 ? 0 : static_cast<std::size_t>(taker)];
    walk(chain_, PointerHook::Down, screen);
}

void PointerDispatcher::move(Scene&, Vec2 screen) {
    // Repeated calls at an unmoved point send nothing, so a Drag event always means movement.
    if (!held_ || screen == lastScreen_) return;
    previousScreen_ = lastScreen_;
    lastScreen_ = screen;
    // Measured from the press, not from the last point, and strict: with a threshold of 10, a
    // distance of exactly 10 is still a press. Once set, the flag stays on even if the pointer
    // returns to where it started.
    if (!dragging_ && Vec2::distance(screen, pressScreen_) > dragThreshold_) dragging_ = true;
    if (chain_.empty()) return;
    cameraKnown_ = false;
    const int taker = walk(chain_, PointerHook::Drag, screen);
    // Overwritten by each later walk that finds a taker; a walk without one leaves the earlier
    // taker in place, and release still owes that object an Up.
    if (taker >= 0) dragTaker_ = chain_[static_cast<std::size_t>(taker)];
}

void PointerDispatcher::release(Scene& scene, Vec2 screen) {
    if (!held_) return;
    // A release at a new point first counts as a move, so a last jump can still pass the threshold
    // and rule out the click.
    if (screen != lastScreen_) move(scene, screen);
    // Cleared after the move, which needs it set, and before the Up hooks, so a hook that calls
    // move or release returns at once.
    held_ = false;
    // Makes delta zero in the Up and Click events, as the last movement was already sent as a
    // drag.
    previousScreen_ = lastScreen_;
    cameraKnown_ = false;
    if (!chain_.empty()) {
        const int upTaker = walk(chain_, PointerHook::Up, screen);
        // The control that took the drag hears the release even when something below
        // took the up (a ScrollRect ending its drag over a Button).
        if (GameObject* d = dragTaker_.get()) {
            // How many chain entries the Up walk went through. If a button at index 0 took it,
            // that is 1, so a drag taker at index 2 has not heard it and gets its own call; with
            // no taker the walk went through the whole chain.
            const std::size_t reached = upTaker < 0 ? chain_.size() : static_cast<std::size_t>(upTaker) + 1;
            bool heard = false;
            for (std::size_t i = 0; i < reached; ++i) heard = heard || chain_[i].get() == d;
            if (!heard && d->activeInHierarchy()) deliver(*d, PointerHook::Up, screen);
        }
        if (!dragging_) {
            // The hit test runs after the Up hooks and so sees what they changed in the scene.
            chainOf(objectAt(scene, screen), scratch_);
            const int pressTaker = takerIndex(chain_, PointerHook::Click);
            const int releaseTaker = takerIndex(scratch_, PointerHook::Click);
            bool same = false;
            // The takers are compared, not the objects hit: pressing a button's label and
            // releasing over its icon still clicks the button. If neither end has a taker, the two
            // hit objects must be the same; if only one end has, there is no click.
            if (pressTaker >= 0 && releaseTaker >= 0)
                same = chain_[static_cast<std::size_t>(pressTaker)].get() ==
                       scratch_[static_cast<std::size_t>(releaseTaker)].get();
            else if (pressTaker < 0 && releaseTaker < 0 && !scratch_.empty())
                same = chain_.front().get() != nullptr && chain_.front().get() == scratch_.front().get();
            if (same) walk(chain_, PointerHook::Click, screen);
        }
    }
    chain_.clear();
    scratch_.clear();
    pressed_ = nullptr;
    dragTaker_ = nullptr;
    dragging_ = false;
}

int PointerDispatcher::walk(const Chain& chain, PointerHook hook, Vec2 screen) {
    for (std::size_t i = 0; i < chain.size(); ++i) {
        GameObject* o = chain[i].get();
        if (!o || !o->activeInHierarchy()) continue;
        // Asked before the hooks run, since a hook may disable or remove the very control that
        // takes the event, and the walk would then carry on to the parents.
        const bool taken = takes(*o, hook);
        deliver(*o, hook, screen);
        if (taken) return static_cast<int>(i);
    }
    return -1;
}

void PointerDispatcher::deliver(GameObject& object, PointerHook hook, Vec2 screen) {
    // Handlers may add or destroy components: walk a snapshot.
    receivers_.clear();
    for (const auto& c : object.components()) receivers_.emplace_back(c.get(), *c);
    // Built once, so all components of the object get the same event even if one of them moves it.
    const PointerEvent event = eventFor(object, screen);
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].get();
        // Tested just before each call, because an earlier hook in this loop may have destroyed or
        // disabled the component.
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            switch (hook) {
                case PointerHook::Down:
                    c->OnPointerDown(event);
                    break;
                case PointerHook::Drag:
                    c->OnPointerDrag(event);
                    break;
                case PointerHook::Up:
                    c->OnPointerUp(event);
                    break;
                case PointerHook::Click:
                    c->OnPointerClick(event);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error(c->toString() + ": " + hookName(hook) + " failed: " + e.what());
        } catch (...) {
            Log::Error(c->toString() + ": " + hookName(hook) + " failed");
        }
    }
    receivers_.clear();
}

PointerEvent PointerDispatcher::eventFor(const GameObject& object, Vec2 screen) {
    PointerEvent e;
    e.screenPosition = screen;
    e.position = toSpace(object, screen);
    // Both points are converted in the receiver's space, so delta is in canvas pixels or world
    // units like position, not in screen pixels.
    e.delta = e.position - toSpace(object, previousScreen_);
    e.pressPosition = toSpace(object, pressScreen_);
    e.pressed = pressed_.get();
    e.dragging = dragging_;
    return e;
}

Vec2 PointerDispatcher::toSpace(const GameObject& object, Vec2 screen) {
    if (object.rectTransform())
        if (const Canvas* canvas = object.getComponentInParent<Canvas>()) return screenToCanvas(*canvas, screen);
    // One lookup serves all receivers of a dispatch. press, move and release clear cameraKnown_
    // before they send hooks, so a change of main camera is picked up at the next one.
    if (!cameraKnown_) {
        camera_ = Camera::main();
        cameraKnown_ = true;
    }
    // With no main camera the receiver gets plain screen pixels.
    return camera_ ? camera_->screenToWorld(screen) : screen;
}

}  // namespace platform
