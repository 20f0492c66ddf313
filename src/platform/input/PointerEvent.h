#pragma once
// A pointer (mouse or first touch) event delivered to a component's pointer hooks.
// Positions are in screen pixels (origin bottom-left, y up) and, for convenience, in the
// receiving object's space: canvas pixels for interface objects, world units otherwise.

#include "platform/core/Math.h"

namespace platform {

class GameObject;

struct PointerEvent {
    Vec2 screenPosition;            // pixels, y up
    Vec2 position;                  // canvas pixels (interface objects) or world units (colliders)
    Vec2 delta;                     // movement since the previous event, same space as position
    Vec2 pressPosition;             // where the press began, same space as position
    GameObject* pressed = nullptr;  // object that received the press
    bool dragging = false;          // moved beyond the drag threshold since the press
};

}  // namespace platform
