/*
 * Works out how many columns and rows a number of children fills, then places the children in
 * equal cells. Arrange and PreferredSize both take their counts from GridSize, which reads the
 * group's current rectangle when no count is fixed. Arrange then aligns the block of cells as a
 * whole and writes each child's insets and size.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Rounds up, so 7 children in lines of 3 need 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

// perMain is the number of cells in one line along startAxis. A count fixed on the other axis is
// turned into it by division: 7 children in 3 fixed columns, filled vertically, give lines of 3
// rows. No children gives 0 by 0.
void GridLayoutGroup::GridSize(int n, int& columns, int& rows) const {
  columns = rows = 0;
  if (n <= 0) return;
  const Rect own = OwnRect();
  int perMain;
  if (constraint == Constraint::FixedColumnCount) {
    const int cols = std::max(1, constraintCount);
    perMain = startAxis == Axis::Horizontal ? cols : CeilDiv(n, cols);
  } else if (constraint == Constraint::FixedRowCount) {
    const int rws = std::max(1, constraintCount);
    perMain = startAxis == Axis::Horizontal ? CeilDiv(n, rws) : rws;
  } else {
    // As many cells as fit across (or down) the group.
    const bool across = startAxis == Axis::Horizontal;
    const float room = across ? own.width - float(padding.horizontal()) : own.height - float(padding.vertical());
    const float step = across ? cellSize.x + spacing.x : cellSize.y + spacing.y;
    const float sp = across ? spacing.x : spacing.y;
    // A line has one gap fewer than it has cells, so one spacing is added to the room first: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps float rounding
    // from losing a cell that just fits. A step of zero or less puts all children in one line.
    perMain = step > 0 ? std::max(1, int(std::floor((room + sp + 0.001f) / step))) : n;
  }
  const int mainCount = std::min(perMain, n);
  const int otherCount = CeilDiv(n, perMain);
  if (startAxis == Axis::Horizontal) {
    columns = mainCount;
    rows = otherCount;
  } else {
    rows = mainCount;
    columns = otherCount;
  }
}

void GridLayoutGroup::Arrange() {
  const std::vector<RectTransform*> children = LayoutChildren();
  const int n = int(children.size());
  // Past this point both counts are at least 1, so the divisions in the loop have no zero divisor.
  if (n == 0) return;
  int cols, rows;
  GridSize(n, cols, rows);
  const Rect own = OwnRect();
  const float innerW = own.width - float(padding.horizontal());
  const float innerH = own.height - float(padding.vertical());
  const float needW = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
  const float needH = float(rows) * cellSize.y + float(rows - 1) * spacing.y;
  // The room left over is shared out by the alignment factor: 400 inside, 320 needed and a factor
  // of 0.5 shift the block by 40. It is negative when the cells need more than there is.
  const float startX = float(padding.left) + (innerW - needW) * AlignmentOnAxis(0);
  const float startY = float(padding.top) + (innerH - needH) * AlignmentOnAxis(1);
  const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int cx, cy;
    if (startAxis == Axis::Horizontal) {
      cx = i % cols;
      cy = i / cols;
    } else {
      cy = i % rows;
      cx = i / rows;
    }
    // Mirrors the cell after the fill order is settled: with 3 columns, the first child goes to
    // column 2 and a part-filled row gathers at the right.
    if (right) cx = cols - 1 - cx;
    if (lower) cy = rows - 1 - cy;
    children[i]->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, startX + float(cx) * (cellSize.x + spacing.x), cellSize.x);
    children[i]->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, startY + float(cy) * (cellSize.y + spacing.y), cellSize.y);
  }
}

Vector2 GridLayoutGroup::PreferredSize() {
  int cols, rows;
  GridSize(int(LayoutChildren().size()), cols, rows);
  const float w = cols > 0 ? float(cols) * cellSize.x + float(cols - 1) * spacing.x : 0;
  const float h = rows > 0 ? float(rows) * cellSize.y + float(rows - 1) * spacing.y : 0;
  return {w + float(padding.horizontal()), h + float(padding.vertical())};
}

}  // namespace engine
