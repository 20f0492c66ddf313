#pragma once
// An endless drift of its object: the position moves by `offset` (in its parent's units:
// canvas pixels for interface objects) over `duration` seconds of scaled game time, then
// either jumps back and starts again (a seamless loop when `offset` is one tile of a
// repeating picture, as falling rain is) or, with `pingPong`, eases back and forth (a
// bobbing cloud or duck). It adds its own displacement to wherever the object stands, so
// the object may be placed or moved by anything else meanwhile. Inactive objects keep
// their place and go on from there when they become active again. A duration of 0 or less
// leaves the object still.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class PositionLoop : public Behaviour {
public:
    void visitFields(FieldVisitor& v) override;

    Vec2 offset{};
    float duration = 1;
    bool pingPong = false;

    void Update() override;

    // The displacement at `phase` (cycles since the start), as Update applies it.
    Vec2 displacementAt(double phase) const;

private:
    double phase_ = 0;
    Vec2 applied_{};
};

}  // namespace platform
