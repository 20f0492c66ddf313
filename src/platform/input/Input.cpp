/*
 * Turns device and injected events into the frame's pointer and key state, and into presses, drags
 * and releases for the scene. Both sources meet in queue_: beginFrame polls the device, then
 * applies the queue, which updates the state and fills actions_; beforeUpdate passes those actions
 * to the dispatcher. The static queries find the running engine's input and compare recorded frame
 * numbers with frame_, so their answers refer to the latest beginFrame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace platform {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative char values, which bytes of
    // non-ASCII key names can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string nameOf(SDL_Keycode key) {
    if (key == SDLK_AC_BACK) return "escape";
    return lower(SDL_GetKeyName(key));
}

}  // namespace

// A density of 3 gives a threshold of 30, while a zero or negative density still gives 1, so the
// threshold cannot vanish.
Input::Input(const PlatformConfig& config) : dispatcher_(kDragThresholdDp * std::max(config.density, 0.1f)) {}

Input* Input::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<Input>() : nullptr;
}

bool Input::pointerPressed() {
    const Input* in = current();
    // Nothing clears this flag: it lapses when frame_ moves on, and kNever matches no real frame.
    // A press and release within one frame make both pointerPressed and pointerReleased true while
    // pointerHeld is false.
    return in && in->pressedFrame_ == in->frame_;
}

bool Input::pointerHeld() {
    const Input* in = current();
    return in && in->held_;
}

bool Input::pointerReleased() {
    const Input* in = current();
    return in && in->releasedFrame_ == in->frame_;
}

Vec2 Input::pointerPosition() {
    const Input* in = current();
    return in ? in->position_ : Vec2{};
}

Vec2 Input::pointerDelta() {
    const Input* in = current();
    // Net movement over the frame, jumps included: a finger landing at x 400 after the pointer was
    // last at 100 gives 300.
    return in ? in->position_ - in->frameStartPosition_ : Vec2{};
}

bool Input::getKey(std::string_view name) {
    const Input* in = current();
    const KeyState* k = in ? in->findKey(name) : nullptr;
    return k && k->held;
}

bool Input::getKeyDown(std::string_view name) {
    const Input* in = current();
    const KeyState* k = in ? in->findKey(name) : nullptr;
    return k && k->downFrame == in->frame_;
}

bool Input::getKeyUp(std::string_view name) {
    const Input* in = current();
    const KeyState* k = in ? in->findKey(name) : nullptr;
    return k && k->upFrame == in->frame_;
}

GameObject* Input::objectAt(Vec2 screen) {
    Input* in = current();
    return in ? in->dispatcher_.objectAt(Engine::current().scene(), screen) : nullptr;
}

GameObject* Input::interfaceObjectAt(Vec2 screen) {
    Input* in = current();
    return in ? in->dispatcher_.interfaceObjectAt(Engine::current().scene(), screen) : nullptr;
}

GameObject* Input::pressedObject() {
    const Input* in = current();
    return in ? in->dispatcher_.pressedObject() : nullptr;
}

std::string Input::keyName(std::string_view name) {
    const std::string n = lower(name);
    if (n == "escape" || n == "esc" || n == "back" || n == "ac back") return "escape";
    if (n == "enter") return "return";
    // SDL looks names up without regard to case, so the lowered text works. Passing the result
    // back through nameOf gives the spelling device events use, so injected and real presses share
    // one KeyState.
    const SDL_Keycode key = SDL_GetKeyFromName(n.c_str());
    return key == SDLK_UNKNOWN ? std::string() : nameOf(key);
}

void Input::injectPointerDown(Vec2 screen) { queue_.push_back({Kind::PointerDown, screen, {}}); }
void Input::injectPointerMove(Vec2 screen) { queue_.push_back({Kind::PointerMove, screen, {}}); }

void Input::injectPointerUp() {
    // At the position the pointer will have once the queued events are applied.
    Vec2 at = position_;
    // The last queued pointer position wins: a press at (10, 10) and a move to (50, 20) release at
    // (50, 20).
    for (const Event& e : queue_)
        if (e.kind == Kind::PointerDown || e.kind == Kind::PointerMove || e.kind == Kind::PointerUp) at = e.position;
    queue_.push_back({Kind::PointerUp, at, {}});
}

void Input::injectPointerUp(Vec2 screen) { queue_.push_back({Kind::PointerUp, screen, {}}); }

bool Input::injectKey(std::string_view name, bool down) {
    std::string canonical = keyName(name);
    if (canonical.empty()) return false;
    queue_.push_back({down ? Kind::KeyDown : Kind::KeyUp, {}, std::move(canonical)});
    return true;
}

void Input::injectBack() {
    // Both events are applied in the same frame, so if the key was up, getKeyDown and getKeyUp are
    // both true while getKey stays false.
    injectKey("escape", true);
    injectKey("escape", false);
}

void Input::beginFrame(Engine& engine) {
    frame_ = engine.time().frameCount();
    // Taken before any event is applied; later, pointerDelta would miss the movement.
    frameStartPosition_ = position_;
    pollDevice(engine);
    // Handlers of a later phase may inject more; those wait for the next frame.
    applying_.swap(queue_);
    for (const Event& e : applying_) apply(e, frame_);
    // Without this the next swap would put the applied events back into the queue and replay them.
    // Clearing keeps the capacity, so the two vectors take turns as buffers.
    applying_.clear();
}

void Input::beforeUpdate(Engine& engine) {
    // Input injected during this loop lands in queue_, so actions_ does not change while it is
    // walked.
    for (const PointerAction& a : actions_) {
        switch (a.action) {
            case Action::Press:
                dispatcher_.press(engine.scene(), a.position);
                break;
            case Action::Move:
                dispatcher_.move(engine.scene(), a.position);
                break;
            case Action::Release:
                dispatcher_.release(engine.scene(), a.position);
                break;
        }
    }
    actions_.clear();
}

void Input::apply(const Event& e, std::uint64_t frame) {
    switch (e.kind) {
        case Kind::PointerDown:
            // A second press first releases the old one, keeping presses and releases paired. This
            // must precede the position update: pressing at A, then at B, yields press A, release
            // A, press B.
            if (held_) apply({Kind::PointerUp, position_, {}}, frame);
            held_ = true;
            pressedFrame_ = frame;
            position_ = e.position;
            actions_.push_back({Action::Press, e.position});
            break;
        case Kind::PointerMove:
            position_ = e.position;
            // Hovering moves the pointer position but sends the scene nothing.
            if (!held_) break;
            // Movements of one frame reach the scene as one drag.
            if (!actions_.empty() && actions_.back().action == Action::Move)
                actions_.back().position = e.position;
            else
                actions_.push_back({Action::Move, e.position});
            break;
        case Kind::PointerUp:
            // A release without a press is dropped whole, leaving the position alone, so each
            // Release action follows a Press.
            if (!held_) break;
            held_ = false;
            releasedFrame_ = frame;
            position_ = e.position;
            actions_.push_back({Action::Release, e.position});
            break;
        case Kind::KeyDown: {
            KeyState* k = key(e.key);
            // A repeated press, such as an injected one on top of a device one, leaves downFrame
            // at the first.
            if (k->held) break;
            k->held = true;
            k->downFrame = frame;
            break;
        }
        case Kind::KeyUp: {
            KeyState* k = key(e.key);
            if (!k->held) break;
            k->held = false;
            k->upFrame = frame;
            break;
        }
    }
}

// Finds the key's state or adds one. The pointer is good only until the next call, since growing
// keys_ may move its elements; apply uses it at once.
Input::KeyState* Input::key(std::string_view canonicalName) {
    for (KeyState& k : keys_)
        if (k.name == canonicalName) return &k;
    keys_.push_back({std::string(canonicalName)});
    return &keys_.back();
}

// A key that has never gone down or up has no entry, and the queries read that as not held.
// Unknown names find nothing either, because injectKey and handleDeviceEvent drop such keys before
// queueing.
const Input::KeyState* Input::findKey(std::string_view name) const {
    const std::string canonical = keyName(name);
    for (const KeyState& k : keys_)
        if (k.name == canonical) return &k;
    return nullptr;
}

void Input::pollDevice(Engine& engine) {
    GraphicsSystem* graphics = engine.system<GraphicsSystem>();
    if (!graphics || !graphics->window()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!graphics->handleEvent(e)) handleDeviceEvent(e, engine);
}

void Input::handleDeviceEvent(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_QUIT:
            engine.requestQuit();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; SDL's mouse copies of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) break;
            queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                              Screen::fromWindowPoint({float(e.button.x), float(e.button.y)}),
                              {}});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
            queue_.push_back({Kind::PointerMove, Screen::fromWindowPoint({float(e.motion.x), float(e.motion.y)}), {}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Asks mouseHeld rather than held_, because a mouse press from the same poll is
                // still waiting in the queue.
                if (finger_ >= 0 || mouseHeld()) break;  // only the first finger points
                finger_ = id;
            } else if (id != finger_) {
                break;
            }
            // Finger positions are fractions of the window.
            const Vec2 windowSize = windowPointSize(engine);
            const Vec2 p = Screen::fromWindowPoint({e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y});
            Kind kind = Kind::PointerMove;
            if (e.type == SDL_FINGERDOWN) kind = Kind::PointerDown;
            if (e.type == SDL_FINGERUP) {
                kind = Kind::PointerUp;
                // Frees the place for the next finger that goes down. One already resting on the
                // screen does not take over, as its motion carries another id.
                finger_ = -1;
            }
            queue_.push_back({kind, p, {}});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // a held key goes down once
            std::string name = nameOf(e.key.keysym.sym);
            if (name.empty()) break;
            queue_.push_back({e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, {}, std::move(name)});
            break;
        }
        default:
            break;
    }
}

bool Input::mouseHeld() const {
    // Held after the events applied so far and those still queued.
    bool held = held_;
    // Replays only the presses and releases in order, so the last one decides: held_ false with a
    // queued press gives true, and a release after it gives false again.
    for (const Event& e : queue_) {
        if (e.kind == Kind::PointerDown) held = true;
        if (e.kind == Kind::PointerUp) held = false;
    }
    return held;
}

// Scales finger fractions: 0.5 across a window 400 points wide is 200. With no window, as when
// tests feed touches directly, the screen size stands in.
Vec2 Input::windowPointSize(Engine& engine) {
    const GraphicsSystem* graphics = engine.system<GraphicsSystem>();
    if (const Window* w = graphics ? graphics->window() : nullptr)
        return {float(w->pointWidth()), float(w->pointHeight())};
    return Screen::size();
}

}  // namespace platform
