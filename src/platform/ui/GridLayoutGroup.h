#pragma once
// Lays out its object's active children in a grid of equal cells, row by row from the
// top-left, setting each child's size to cellSize. The number of columns is fixed
// (FixedColumnCount), follows from a fixed number of rows (FixedRowCount), or is as many
// as fit the padded width (Flexible, at least one). The block of cells is aligned in the
// padded rectangle by childAlignment.
// Units: canvas pixels. Editor fields: those of LayoutGroup, cellSize, spacing,
// constraint, constraintCount.

#include "platform/ui/LayoutGroup.h"

namespace platform {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
public:
    void visitFields(FieldVisitor& v) override;

    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 s) { cellSize_ = s; }
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 s) { spacing_ = s; }
    GridConstraint constraint() const { return constraint_; }
    void setConstraint(GridConstraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    void setConstraintCount(int n) { constraintCount_ = n > 0 ? n : 1; }

    // Columns used for `count` children in a group `width` pixels wide.
    int columnsFor(std::size_t count, float width) const;

protected:
    void arrange(const std::vector<RectTransform*>& children, Vec2 size) override;
    Vec2 measure(const std::vector<RectTransform*>& children, Vec2 size) const override;

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace platform
