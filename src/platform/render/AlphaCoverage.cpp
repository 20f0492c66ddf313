/*
 * Reduces a picture's alpha to a grid of square cells and answers queries about a rectangle from
 * that grid alone. The constructor reads the pixels once and sorts the cells into opaque, clear
 * and mixed; over() then combines the cells the rectangle touches. Whole cells count even where
 * the rectangle only clips them, so the answer can be Mixed although the texels inside are
 * uniform.
 */
#include "platform/render/AlphaCoverage.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Cells are this many texels across, or more where a picture would need more than
// kMostCells of them along a side.
constexpr int kCell = 16;
constexpr int kMostCells = 128;

}  // namespace

AlphaCoverage::AlphaCoverage(const std::uint32_t* pixels, int width, int height, int pitch)
    : width_(width), height_(height) {
    if (width <= 0 || height <= 0) return;
    // Rounded up so that the longer side needs at most 128 cells: 1920 texels give 2047 / 128 =
    // 15, so 16 stays; 4096 give 4223 / 128 = 32.
    cell_ = std::max(kCell, (std::max(width, height) + kMostCells - 1) / kMostCells);
    columns_ = (width + cell_ - 1) / cell_;
    rows_ = (height + cell_ - 1) / cell_;
    // Per cell: whether any texel is not opaque, whether any is not clear.
    std::vector<std::uint8_t> notOpaque(std::size_t(columns_) * std::size_t(rows_));
    std::vector<std::uint8_t> notClear(notOpaque.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + std::size_t(y) * std::size_t(pitch));
        const std::size_t base = std::size_t(y / cell_) * std::size_t(columns_);
        for (int cx = 0; cx < columns_; ++cx) {
            // The AND keeps a top byte of 0xFF only if every texel is opaque, the OR keeps it 0
            // only if every texel is clear.
            std::uint32_t all = 0xFF000000u, any = 0;
            for (int x = cx * cell_, end = std::min(width, x + cell_); x < end; ++x) {
                all &= row[x];
                any |= row[x];
            }
            notOpaque[base + std::size_t(cx)] |= std::uint8_t((all & 0xFF000000u) != 0xFF000000u);
            notClear[base + std::size_t(cx)] |= std::uint8_t((any & 0xFF000000u) != 0);
        }
    }
    cells_.resize(notOpaque.size());
    for (std::size_t i = 0; i < cells_.size(); ++i)
        cells_[i] = !notOpaque[i] ? Cover::Opaque : !notClear[i] ? Cover::Clear : Cover::Mixed;
}

Cover AlphaCoverage::over(float x0, float y0, float x1, float y1) const {
    // Negated comparisons also catch NaN edges, before anything is converted to int.
    if (!(x1 > x0) || !(y1 > y0) || x1 <= 0 || y1 <= 0 || x0 >= float(width_) || y0 >= float(height_) || empty())
        return Cover::Clear;
    const bool beyond = x0 < 0 || y0 < 0 || x1 > float(width_) || y1 > float(height_);
    const int cx0 = std::max(0, int(std::floor(x0)) / cell_), cy0 = std::max(0, int(std::floor(y0)) / cell_);
    // The right edge is exclusive: with cells of 16, x1 = 32 ends in cell 31 / 16 = 1, x1 = 32.5
    // in cell 32 / 16 = 2.
    const int cx1 = std::min(columns_ - 1, (int(std::ceil(x1)) - 1) / cell_);
    const int cy1 = std::min(rows_ - 1, (int(std::ceil(y1)) - 1) / cell_);
    // A part outside the picture counts as clear, so the first opaque cell then gives Mixed.
    bool anyOpaque = false, anyClear = beyond;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const Cover c = cells_[std::size_t(cy) * std::size_t(columns_) + std::size_t(cx)];
            if (c == Cover::Mixed) return Cover::Mixed;
            (c == Cover::Opaque ? anyOpaque : anyClear) = true;
            if (anyOpaque && anyClear) return Cover::Mixed;
        }
    return anyOpaque ? Cover::Opaque : Cover::Clear;
}

}  // namespace platform
