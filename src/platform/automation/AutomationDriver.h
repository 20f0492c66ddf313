#pragma once
// Drives and inspects the running game from a script, one command per line, the way QA
// automation drivers work on game builds. Commands run between frames; `wait` and
// `frames` step the engine. Query results go to the output stream, one line each; a bad
// line (unknown command, missing object, wrong argument) is reported as
// "<script>:<line>: <what is wrong>" on the error stream and ends the run with failure.
//
// Paths are object names from the scene root joined by "/". A shorter path also matches
// when its names appear in that order along an object's ancestry, ending with the
// object's own name; it must then match exactly one object (the error lists the matches).
//
// The engine layer fills the device hooks (pointer, keys, screenshots); the game adds its
// own queries (`stack`, parts of `state`) with addCommand / addStateProvider.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace platform {

class Engine;
class GameObject;

class AutomationDriver {
public:
    // The longest `wait` of one command, in seconds of game time (an hour; `frames` at most
    // as many frames at 60 per second).
    static constexpr double kMaxWaitSeconds = 3600;

    // Device edge, filled by the platform's install functions. Positions in screen pixels.
    struct Hooks {
        std::function<void(Vec2)> pointerDown;
        std::function<void(Vec2)> pointerMove;
        std::function<void()> pointerUp;
        std::function<bool(const std::string& key, bool down)> key;  // false: unknown key name
        std::function<void()> back;
        std::function<std::optional<Vec2>(const GameObject&)> screenPointOf;
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        std::function<bool(const std::string& event)> appEvent;  // "pause", "resume", "focus", "blur"
    };

    // Thrown by command handlers for a bad line; the message says what is wrong.
    struct CommandError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    using Args = std::vector<std::string>;
    using Handler = std::function<void(const Args& args, std::ostream& out)>;

    AutomationDriver(Engine& engine, std::ostream& out, std::ostream& err);

    static Hooks& hooks();

    void addCommand(std::string name, std::string usage, Handler handler);
    void addStateProvider(std::function<void(nlohmann::json&)> provider);

    // Runs a whole script; false after the first bad line (or when `quit` was not reached
    // and the engine asked to quit, which is fine and returns true).
    bool run(std::istream& script, const std::string& label);
    // Runs one line (tests); throws CommandError.
    void execute(std::string_view line);

    // The object a path names, by the rules above; throws CommandError.
    GameObject& resolve(std::string_view path) const;
    std::vector<GameObject*> matches(std::string_view path) const;
    bool quitRequested() const { return quit_; }

private:
    void registerBuiltins();
    void registerStepping();
    void registerPointer();
    void registerDevice();
    void registerQueries();
    void drag(const Args& args);
    nlohmann::json stateLine() const;
    void expect(const std::string& line);
    const Handler& command(const std::string& name) const;
    void stepFrames(int n);
    Vec2 pointOf(std::string_view path) const;

    struct Command {
        std::string usage;
        Handler handler;
    };
    Engine& engine_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command, std::less<>> commands_;
    std::vector<std::function<void(nlohmann::json&)>> stateProviders_;
    bool quit_ = false;
    bool pointerHeld_ = false;
};

}  // namespace platform
