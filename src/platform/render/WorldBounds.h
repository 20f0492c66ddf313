/*
 * Computes axis-aligned rectangles that enclose a transformed rectangle or two rectangles
 * together.
 */
#pragma once
// Axis-aligned bounds of a mapped rectangle or point set (helpers of the drawing code).

#include <span>

#include "platform/core/Math.h"

namespace platform {

// All four corners are mapped, since under rotation any of them can be the outermost.
inline Rect boundsOf(const Affine2& m, Rect r) {
    const Vec2 c[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}), m.apply({r.x + r.width, r.y + r.height}),
                       m.apply({r.x, r.y + r.height})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A rectangle counts as empty only when neither side is positive, so a flat one of 5 x 0 still
// widens the result.
inline Rect unite(Rect a, Rect b) {
    if (a.width <= 0 && a.height <= 0) return b;
    if (b.width <= 0 && b.height <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform
