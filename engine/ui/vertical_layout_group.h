#pragma once
// Vertical and horizontal lists: children one after another along the axis, `spacing` apart,
// inside the padding.
//
// Along each axis a child keeps its own size unless the group controls that size
// (childControlWidth/Height: the child gets its preferred size, see LayoutGroup). With
// childForceExpand on an axis, the room left over is shared out: across the list's axis the
// children (or their slots) take the whole width; along it, each gets an equal part of what
// is left. The children as a block sit by childAlignment in the room they leave.
#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = false;

  Vector2 PreferredSize() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void Arrange() override;

 private:
  struct Item {
    RectTransform* rt;
    Vector2 size;
  };
  std::vector<Item> Measure(Rect own) const;
  bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {
    childControlWidth = false;
    childControlHeight = true;
    childForceExpandWidth = false;
    childForceExpandHeight = true;
  }
};

}  // namespace engine
