/*
 * Places children in a row or column and reports the size such a list would like. Measure settles
 * each child's size before room is shared along the list; Arrange then hands out the spare room
 * and writes positions, while PreferredSize only adds the sizes up. Both work in axis terms, with
 * vertical_ choosing which of x and y is the main one.
 */
#include "engine/ui/vertical_layout_group.h"

#include <algorithm>

namespace engine {

using Edge = RectTransform::Edge;

// Expansion is applied here only across the list. Along it, the share depends on the sum of all
// sizes, so Arrange adds it later.
std::vector<HorizontalOrVerticalLayoutGroup::Item> HorizontalOrVerticalLayoutGroup::Measure(Rect own) const {
  const float innerW = own.width - float(padding.horizontal());
  const float innerH = own.height - float(padding.vertical());
  std::vector<Item> items;
  for (RectTransform* rt : LayoutChildren()) {
    const Rect r = rt->LocalRectIn(own);
    const Vector2 current{r.width, r.height};
    Vector2 size = current;
    // Width first: a text's preferred height depends on the width it wraps at.
    if (childControlWidth) {
      const bool fill = vertical_ && childForceExpandWidth;
      size.x = fill ? innerW : PreferredSizeOf(*rt, current, 0, true, false).x;
    }
    if (childControlHeight) {
      const bool fill = !vertical_ && childForceExpandHeight;
      size.y = fill ? innerH : PreferredSizeOf(*rt, current, size.x, false, true).y;
    }
    items.push_back({rt, size});
  }
  return items;
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  const Rect own = OwnRect();
  std::vector<Item> items = Measure(own);
  if (items.empty()) return;
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  auto along = [](Vector2 v, int axis) { return axis == 0 ? v.x : v.y; };
  const float innerMain = vertical_ ? own.height - float(padding.vertical()) : own.width - float(padding.horizontal());
  const float innerCross = vertical_ ? own.width - float(padding.horizontal()) : own.height - float(padding.vertical());
  const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;

  // An empty list has returned already, so size() - 1 cannot wrap. With 300 inside, two children
  // of 100 and spacing 20, total is 220 and extra 80.
  float total = spacing * float(items.size() - 1);
  for (const Item& it : items) total += along(it.size, main);
  float extra = innerMain - total;
  float slotExtra = 0;
  if (expandMain && extra > 0) {
    const float share = extra / float(items.size());
    // In that case share is 40: controlled children grow to 140, others stay 100 in a slot of 140.
    if (controlMain) {
      for (Item& it : items) (main == 0 ? it.size.x : it.size.y) += share;
    } else {
      slotExtra = share;
    }
    extra = 0;
  }
  // When the children overflow, extra is negative and moves the start back by the alignment's part
  // of it.
  float pos = float(vertical_ ? padding.top : padding.left) + extra * AlignmentOnAxis(main);
  const float crossStart = float(vertical_ ? padding.left : padding.top);
  for (const Item& it : items) {
    const float m = along(it.size, main), c = along(it.size, cross);
    const float atMain = pos + slotExtra * AlignmentOnAxis(main);
    const float atCross = crossStart + (innerCross - c) * AlignmentOnAxis(cross);
    if (vertical_) {
      it.rt->SetInsetAndSizeFromParentEdge(Edge::Left, atCross, c);
      it.rt->SetInsetAndSizeFromParentEdge(Edge::Top, atMain, m);
    } else {
      it.rt->SetInsetAndSizeFromParentEdge(Edge::Left, atMain, m);
      it.rt->SetInsetAndSizeFromParentEdge(Edge::Top, atCross, c);
    }
    pos += m + slotExtra + spacing;
  }
}

// A child both controlled and expanded across the list measures as the present inner size, so on
// that axis the result follows the group's current size.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
  const std::vector<Item> items = Measure(OwnRect());
  float sum = items.empty() ? 0 : spacing * float(items.size() - 1), widest = 0;
  for (const Item& it : items) {
    sum += vertical_ ? it.size.y : it.size.x;
    widest = std::max(widest, vertical_ ? it.size.x : it.size.y);
  }
  const float h = float(padding.horizontal()), v = float(padding.vertical());
  return vertical_ ? Vector2{widest + h, sum + v} : Vector2{sum + h, widest + v};
}

}  // namespace engine
