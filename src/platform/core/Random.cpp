#include "platform/core/Random.h"

#include <cmath>

namespace platform {

Random& Random::shared() {
    static Random instance{std::random_device{}()};
    return instance;
}

Random& Random::effects() {
    static Random instance{std::random_device{}()};
    return instance;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(engine_);
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    // uniform_real_distribution is half-open; widen by one ulp so b itself can come out.
    std::uniform_real_distribution<float> dist(a, std::nextafter(b, b + 1.0f));
    float v = dist(engine_);
    return v > b ? b : v;
}

}  // namespace platform
