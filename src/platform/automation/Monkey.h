#pragma once
// Random-input soak ("monkey"): sends random events to the running game, as a small child
// who taps everywhere would, and checks after each that nothing broke. Events:
//   - taps on interactive objects (a pointer control, active and enabled, a button also
//     interactable, on screen and reached by a press at its centre) and at random points;
//     quick double taps and long presses;
//   - drags of draggable objects to where the game suggests (MonkeyGame::dragTarget) or to
//     random points, and swipes between random points;
//   - the back key; the app paused and resumed, or losing and regaining focus;
//   - waits of random length (a few frames to half a minute);
//   - the game's routes (MonkeyGame::Route): taps through real buttons to a screen.
// Each event is a few automation commands (AutomationDriver.h), so the whole run can be
// written as a script that replays it (Options::script).
//
// Checks, before the first event, after every event and every tenth of a second of a wait:
// no error-level log line (since the process started) but those the game allows, and the game's own invariants
// (MonkeyGame::check). The first failure prints the seed, the event number, what broke and the last kHistory events on
// the error stream, and run() returns false. A crash prints the same from a signal handler, then the signal goes on to
// the handler that was there before (a sanitizer's, or the default one).
//
// Deterministic for a seed on a fixed clock: the monkey draws from its own source seeded
// with Options::seed; the game's own random source is the engine's (seed it the same way).
// Lifecycle: construct once the scene is awake and started, run() once, then destroy.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace platform {

class AutomationDriver;
class Engine;
class GameObject;
class MonkeyGame;

class Monkey {
public:
    static constexpr std::size_t kHistory = 20;
    // Frames between two checks while waiting (a tenth of a second at 60 frames a second).
    static constexpr int kCheckFrames = 6;

    struct Options {
        std::uint64_t seed = 0;
        long events = 0;
        // When set, every event is also written there as automation commands.
        std::filesystem::path script;
    };

    Monkey(Engine& engine, AutomationDriver& driver, MonkeyGame& game, Options options, std::ostream& out,
           std::ostream& err);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Sends the events; false at the first broken invariant (reported on the error stream).
    // The coverage summary goes to the output stream either way.
    bool run();

private:
    enum class Kind { TapObject, DoubleTap, DragObject, TapPoint, Swipe, LongPress, Back, Pause, Wait, Route };
    struct Event {
        Kind kind;
        std::string what;
        std::vector<std::string> commands;
    };
    struct Target {
        GameObject* object;
        double weight;
        bool draggable;
    };

    Event next();
    Event tapObject(bool twice);
    Event dragObject();
    Event randomPoint(Kind kind);
    Event route();
    Event wait();
    void send(const Event& e);
    std::vector<std::string> routeStep(const std::string& path, std::string& route);
    bool execute(const std::string& line);
    // False when a check failed (reported).
    bool checkNow();
    void fail(const std::string& what);
    void remember(const Event& e);

    std::vector<Target> targets();
    // Picks one of `from` by weight that a press at its centre reaches; its point in `at`.
    GameObject* pick(std::vector<Target> from, Vec2& at);
    std::string point(Vec2 p) const;
    Vec2 randomScreenPoint();
    int frames(int lo, int hi);

    Engine& engine_;
    AutomationDriver& driver_;
    MonkeyGame& game_;
    Options options_;
    std::ostream& out_;
    std::ostream& err_;
    std::ofstream script_;
    Random random_;
    long eventNumber_ = 0;
    std::uint64_t logSeen_ = 0;
    bool failed_ = false;
    std::map<Kind, long> sent_;
};

}  // namespace platform
