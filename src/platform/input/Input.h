#pragma once
// Pointer and keyboard input of the engine, as an EngineSystem. The primary pointer is
// the left mouse button or the first finger down (further fingers are ignored until it
// lifts). Each frame:
//   beginFrame    with a window, polls every SDL event (the only poll of the engine):
//                 window and quit events go to the GraphicsSystem, the rest become input
//                 events; then every queued input event is applied in arrival order, so
//                 the frame state below holds for the whole frame;
//   beforeUpdate  hands the frame's pointer press, movement and release to the scene
//                 (PointerDispatcher.h).
// The inject* functions queue the same input events for the next frame, so automation and
// tests go through exactly the path device events take, with or without a window.
//
// Keys are named as SDL names them, lower-case: "space", "escape", "return", "a",
// "left shift". The device back key (Escape on desktop, AC Back on Android) is "escape".
// A key held down is reported as going down once, on the frame it went down.
// Positions are screen pixels (origin bottom-left, y up).
//
// Owned by the engine (Engine::addSystem); one per engine; installInput adds it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/PlatformConfig.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerDispatcher.h"

union SDL_Event;

namespace platform {

class GameObject;

class Input final : public EngineSystem {
public:
    // Drag threshold, in density-independent pixels (PlatformConfig::density).
    static constexpr float kDragThresholdDp = 10;

    explicit Input(const PlatformConfig& config);

    // The running engine's input, or nullptr.
    static Input* current();

    // State of the current frame; false or zero when no input is installed.
    static bool pointerPressed();   // the primary pointer went down this frame
    static bool pointerHeld();      // it is down at the end of this frame's events
    static bool pointerReleased();  // it went up this frame
    static Vec2 pointerPosition();
    static Vec2 pointerDelta();                     // movement this frame
    static bool getKey(std::string_view name);      // held
    static bool getKeyDown(std::string_view name);  // went down this frame
    static bool getKeyUp(std::string_view name);    // went up this frame
    static bool backPressed() { return getKeyDown("escape"); }

    // What a press at a screen point would reach (interface element first, else the object
    // of a 2D collider), and the interface element alone; nullptr over nothing. A drag
    // that began on a collider asks here where it was dropped.
    static GameObject* objectAt(Vec2 screen);
    static GameObject* interfaceObjectAt(Vec2 screen);
    // The object holding the current press, or nullptr.
    static GameObject* pressedObject();

    // Device events for the next frame.
    void injectPointerDown(Vec2 screen);
    void injectPointerMove(Vec2 screen);
    // Released where the pointer is (after the queued events), or at `screen`.
    void injectPointerUp();
    void injectPointerUp(Vec2 screen);
    // False (and nothing queued) when the key name is unknown.
    bool injectKey(std::string_view name, bool down);
    // The back key pressed and released.
    void injectBack();

    // One SDL event as the poll hands it over (not window events): mouse, touch, keys,
    // quit. Public so tests can feed device events without a window.
    void handleDeviceEvent(const SDL_Event& event, Engine& engine);

    // The canonical name of a key ("Space" → "space", "AC Back" → "escape"), "" if unknown.
    static std::string keyName(std::string_view name);

    void beginFrame(Engine& engine) override;
    void beforeUpdate(Engine& engine) override;

private:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    enum class Kind : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        Vec2 position;
        std::string key;
    };
    struct KeyState {
        std::string name;
        bool held = false;
        std::uint64_t downFrame = kNever;
        std::uint64_t upFrame = kNever;
    };
    enum class Action : std::uint8_t { Press, Move, Release };
    struct PointerAction {
        Action action;
        Vec2 position;
    };

    void pollDevice(Engine& engine);
    bool mouseHeld() const;
    static Vec2 windowPointSize(Engine& engine);
    void apply(const Event& event, std::uint64_t frame);
    KeyState* key(std::string_view canonicalName);
    const KeyState* findKey(std::string_view name) const;

    PointerDispatcher dispatcher_;
    std::vector<Event> queue_;
    std::vector<Event> applying_;
    std::vector<PointerAction> actions_;
    std::vector<KeyState> keys_;
    std::uint64_t frame_ = 0;
    Vec2 position_;
    Vec2 frameStartPosition_;
    bool held_ = false;
    std::uint64_t pressedFrame_ = kNever;
    std::uint64_t releasedFrame_ = kNever;
    std::int64_t finger_ = -1;  // SDL finger id of the primary touch, -1 when none
};

}  // namespace platform
