#pragma once
// A grid of equal cells: every child gets cellSize, cells are `spacing` apart inside the
// padding, filled from startCorner along startAxis. The number of columns (or rows) is fixed by
// the constraint, or as many as fit the group's width.
#include "engine/ui/layout_group.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Columns and rows used for `childCount` children in the group's current rectangle.
  void GridSize(int childCount, int& columns, int& rows) const;
  Vector2 PreferredSize() override;

 protected:
  void Arrange() override;
};

}  // namespace engine
