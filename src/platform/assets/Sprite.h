#pragma once
// A picture loaded from a file under content/ (PNG or WebP). The store reads only its
// size at start; pixels are decoded in the background the first time something draws it.
// Units: width/height in pixels; pixelsPerUnit converts to world units; pivot 0..1
// from the bottom-left corner.

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform {

class Sprite {
public:
    std::string name;  // file name without extension
    std::string path;  // path under the content folder, e.g. "art/marbles/apple.png"
    int width = 0;
    int height = 0;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    Vec2 sizeInUnits() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }

    // Decoded pixels and device textures, owned by the drawing code (opaque here).
    mutable std::shared_ptr<void> drawData;
};

}  // namespace platform
