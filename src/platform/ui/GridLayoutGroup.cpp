/*
 * Places children in a grid of equal cells and reports how much room that grid needs. Both measure
 * and arrange take their column count from columnsFor and derive the rows from it, so the reported
 * size and the placement agree. Positions are offsets from the top-left corner with y growing
 * downwards, which place() turns into anchored positions.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"

template <>
struct platform::EnumNames<platform::GridConstraint> {
    static constexpr EnumEntry entries[] = {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
};

namespace platform {
namespace {

// Rounds up for a non-negative a and positive b: 7 children in 3 columns give 9 / 3 = 3 rows,
// where plain division would give 2.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

void GridLayoutGroup::visitFields(FieldVisitor& v) {
    LayoutGroup::visitFields(v);
    v("cellSize", cellSize_);
    v("spacing", spacing_);
    v("constraint", constraint_);
    v("constraintCount", constraintCount_);
    // Loaded data bypasses setConstraintCount, so its lower bound is repeated here; columnsFor and
    // the row count divide by values that rely on it.
    if (constraintCount_ < 1) constraintCount_ = 1;
}

int GridLayoutGroup::columnsFor(std::size_t count, float width) const {
    const int n = static_cast<int>(count);
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            return constraintCount_;
        case GridConstraint::FixedRowCount:
            // Cells still fill row by row, so the row count only sets the columns: 5 children in 2
            // rows give 3 columns. With no children the division yields 0, hence the minimum of 1.
            return std::max(1, ceilDiv(n, constraintCount_));
        case GridConstraint::Flexible:
            break;
    }
    const float inner = width - static_cast<float>(padding_.left + padding_.right);
    const float step = cellSize_.x + spacing_.x;
    // n cells have only n - 1 gaps, so one spacing is added before dividing: width 320 with cells
    // of 100 and spacing 10 gives 330 / 110 = 3. The small term keeps float rounding from losing a
    // column that fits exactly. A step of zero or less falls back to one column.
    const int fit = step > 0 ? static_cast<int>(std::floor((inner + spacing_.x) / step + 1e-3f)) : 1;
    return std::max(1, fit);
}

Vec2 GridLayoutGroup::measure(const std::vector<RectTransform*>& children, Vec2 size) const {
    const int n = static_cast<int>(children.size());
    const int columns = columnsFor(children.size(), size.x);
    // A partly filled single row counts only its real cells, so 2 children in a 5-column grid
    // measure and align as 2 columns.
    const int used = std::min(columns, n);
    const int rows = n == 0 ? 0 : ceilDiv(n, columns);
    auto extent = [](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
    };
    // A flexible grid takes the width it is given and grows downwards.
    const float width =
        constraint_ == GridConstraint::Flexible
            ? size.x
            : extent(used, cellSize_.x, spacing_.x) + static_cast<float>(padding_.left + padding_.right);
    return {width, extent(rows, cellSize_.y, spacing_.y) + static_cast<float>(padding_.top + padding_.bottom)};
}

void GridLayoutGroup::arrange(const std::vector<RectTransform*>& children, Vec2 size) {
    // An empty grid would make the gap counts below -1.
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    const int columns = columnsFor(children.size(), size.x);
    const int used = std::min(columns, n);
    const int rows = ceilDiv(n, columns);
    const Vec2 block{static_cast<float>(used) * cellSize_.x + static_cast<float>(used - 1) * spacing_.x,
                     static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y};
    const Vec2 inner{size.x - static_cast<float>(padding_.left + padding_.right),
                     size.y - static_cast<float>(padding_.top + padding_.bottom)};
    const Vec2 align = alignmentFactor();
    // The factor shares out the free space: an inner width of 400 and a block of 320 start 40 in
    // when centred. A block larger than the inner area gives a negative share, so a centred one
    // overhangs both sides equally.
    const Vec2 start{static_cast<float>(padding_.left) + (inner.x - block.x) * align.x,
                     static_cast<float>(padding_.top) + (inner.y - block.y) * align.y};
    for (int i = 0; i < n; ++i) {
        const int column = i % columns, row = i / columns;
        place(*children[static_cast<std::size_t>(i)],
              {start.x + static_cast<float>(column) * (cellSize_.x + spacing_.x),
               start.y + static_cast<float>(row) * (cellSize_.y + spacing_.y)},
              cellSize_);
    }
}

}  // namespace platform
