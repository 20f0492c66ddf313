#pragma once
// The seedable random sources of the game (`--seed N` makes a run repeatable): the shared
// one for what the game decides (which marbles come, which voice-over plays) and one for
// what only looks alive (twinkling stars), so that scenery never shifts the game's draws.
// Integers are drawn from [a, b), floats from [a, b], as the game's content expects.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}

    void seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [a, b); returns a when b <= a.
    int range(int a, int b);
    // Uniform float in [a, b].
    float range(float a, float b);
    // Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

    // The game's source, seeded from `--seed` at start.
    static Random& shared();
    // The source of decorations, seeded from `--seed` at start too.
    static Random& effects();

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
