#pragma once
// What a game tells the monkey (Monkey.h): where a child's fingers are likely to go, the
// error lines it writes on purpose, and the invariants that must hold after every event.
// The monkey knows the engine only; everything about screens, stories and games comes
// through here. One object for the whole run, called on the main thread between frames.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class Random;

class MonkeyGame {
public:
    // Taps a child makes in order to reach a screen and use it (home, settings, a switch,
    // back home). Each step names objects as the automation driver's paths do ("A|B":
    // either); the step taps one of the matching objects that can be tapped. A route starts
    // at its first step that can be tapped now and stops at the first after it that cannot.
    struct Route {
        std::string name;
        std::vector<std::string> taps;
        double weight = 1;
    };

    virtual ~MonkeyGame() = default;

    virtual std::vector<Route> routes() const { return {}; }
    // How much likelier a tap or drag on this interactive object is than on an ordinary
    // one (weight 1); 0 never.
    virtual double tapWeight(const GameObject&) const { return 1; }
    // Where a drag of `object` should end instead of a random point (a place a child means
    // to put it), or nullptr for a random point. Draws from `random` only.
    virtual const GameObject* dragTarget(const GameObject&, Random&) const { return nullptr; }
    // How much likelier the back key is now than usual (a game may spare long plays).
    virtual double backKeyWeight() const { return 1; }
    // Whether an error-level log line is one the game writes by design.
    virtual bool errorAllowed(std::string_view) const { return false; }
    // The first invariant that does not hold now, said in a line; nothing when all hold.
    // Also where the game notes what the run has reached.
    virtual std::optional<std::string> check() = 0;
    // What the run reached (screens, games), in a few lines.
    virtual std::string coverage() const = 0;
};

}  // namespace platform
