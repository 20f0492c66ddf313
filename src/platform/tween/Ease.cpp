/*
 * Turns a curve and a progress value into an eased value, and a curve's name into its enum value.
 * evaluateEase settles both ends itself and hands what lies between to the matching tweeny curve
 * through run; parseEase searches a fixed table. Nothing here keeps changing state, so calls may
 * come in any order.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <utility>

#include <tweeny/easing.h>

namespace platform {
namespace {

// A template because each tweeny curve is a type of its own. The float ends 0 and 1 make the
// result a float share of the way.
template <class E>
float run(const E& e, float t) {
    return e.run(t, 0.0f, 1.0f);
}

// The size must match the list: too many entries do not compile, while one too few would leave a
// blank name standing for Linear. Order does not matter, as parseEase compares names.
constexpr std::array<std::pair<std::string_view, Ease>, 31> kNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

}  // namespace

float evaluateEase(Ease ease, float t) {
    using tweeny::easing;
    // Both ends are answered exactly, whatever the curve: InExpo's formula gives about 0.001 at 0,
    // so a tween would not begin quite at its start. Progress outside 0 to 1 is held at the ends.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return run(easing::sinusoidalIn, t);
        case Ease::OutSine:
            return run(easing::sinusoidalOut, t);
        case Ease::InOutSine:
            return run(easing::sinusoidalInOut, t);
        // At t = 0.5, InQuad gives 0.25 and OutQuad 0.75.
        case Ease::InQuad:
            return run(easing::quadraticIn, t);
        case Ease::OutQuad:
            return run(easing::quadraticOut, t);
        case Ease::InOutQuad:
            return run(easing::quadraticInOut, t);
        case Ease::InCubic:
            return run(easing::cubicIn, t);
        case Ease::OutCubic:
            return run(easing::cubicOut, t);
        case Ease::InOutCubic:
            return run(easing::cubicInOut, t);
        case Ease::InQuart:
            return run(easing::quarticIn, t);
        case Ease::OutQuart:
            return run(easing::quarticOut, t);
        case Ease::InOutQuart:
            return run(easing::quarticInOut, t);
        case Ease::InQuint:
            return run(easing::quinticIn, t);
        case Ease::OutQuint:
            return run(easing::quinticOut, t);
        case Ease::InOutQuint:
            return run(easing::quinticInOut, t);
        case Ease::InExpo:
            return run(easing::exponentialIn, t);
        case Ease::OutExpo:
            return run(easing::exponentialOut, t);
        case Ease::InOutExpo:
            return run(easing::exponentialInOut, t);
        case Ease::InCirc:
            return run(easing::circularIn, t);
        case Ease::OutCirc:
            return run(easing::circularOut, t);
        case Ease::InOutCirc:
            return run(easing::circularInOut, t);
        case Ease::InElastic:
            return run(easing::elasticIn, t);
        case Ease::OutElastic:
            return run(easing::elasticOut, t);
        case Ease::InOutElastic:
            return run(easing::elasticInOut, t);
        // Back curves leave 0 to 1 on the way: InBack at 0.5 is about -0.09, so callers must
        // accept values beyond both ends.
        case Ease::InBack:
            return run(easing::backIn, t);
        case Ease::OutBack:
            return run(easing::backOut, t);
        case Ease::InOutBack:
            return run(easing::backInOut, t);
        case Ease::InBounce:
            return run(easing::bounceIn, t);
        case Ease::OutBounce:
            return run(easing::bounceOut, t);
        case Ease::InOutBounce:
            return run(easing::bounceInOut, t);
    }
    // Reached only by a value that is no enumerator, such as a cast integer, which then eases
    // linearly.
    return t;
}

// The match is exact, capitals included. On failure out keeps its value, so a caller can set a
// default first.
bool parseEase(std::string_view name, Ease& out) {
    for (const auto& [n, e] : kNames)
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

}  // namespace platform
