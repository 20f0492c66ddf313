#pragma once
// A coarse map of a picture's alpha, so that masked drawing can tell without reading the
// GPU where a mask lets everything through, nothing, or some: the picture is cut into
// cells of a few texels, each fully opaque, fully clear or mixed (a few KiB for a
// full-screen picture). Made by the PictureLoader for the pictures masks are drawn with,
// kept beside their texture; immutable once made.

#include <cstdint>
#include <vector>

namespace platform {

// What a mask's alpha is over a part of the screen: 1 everywhere, 0 everywhere, or either.
enum class Cover : std::uint8_t { Clear, Opaque, Mixed };

class AlphaCoverage {
public:
    AlphaCoverage() = default;
    // From ARGB8888 pixels (alpha in the top byte), rows `pitch` bytes apart.
    AlphaCoverage(const std::uint32_t* pixels, int width, int height, int pitch);

    bool empty() const { return cells_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Over the texels in [x0, x1) × [y0, y1) (from the top-left; beyond the picture counts
    // as clear).
    Cover over(float x0, float y0, float x1, float y1) const;

private:
    int width_ = 0, height_ = 0;
    int cell_ = 0;  // texels a cell side
    int columns_ = 0, rows_ = 0;
    std::vector<Cover> cells_;
};

}  // namespace platform
