#pragma once
// Easing curves of tweens (the usual Penner set), mapping progress 0..1 to 0..1.
// The curves come from the tweeny library; this only names them.

#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased value of progress t (0..1).
float evaluateEase(Ease ease, float t);
// Ease by name ("OutQuad"); false if unknown.
bool parseEase(std::string_view name, Ease& out);

}  // namespace platform
