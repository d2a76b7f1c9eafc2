#pragma once
// Layout groups place their children (vertical and horizontal lists, grids).
//
// A group lays out its active children (those with a RectTransform, in sibling order, except
// ones whose LayoutElement says ignoreLayout) when it is switched on, when LayoutNow is called,
// and once every frame after Update and routines (UI::LayoutAll), so padding changes, added
// and removed children and resized parents show in the next drawn frame. Children are pinned
// to the group's top-left corner; the group owns their positions (and their sizes where it
// controls them).
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

// Insets in canvas units. A larger top pushes the children down; a negative one moves them up
// past the top edge (the menus scroll their lists that way).
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Sizes a layout group uses for a child instead of measuring it; negative = not set.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  // Where the children go when they take less room than the group has.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Lays the children out now (what switching the group off and on does too).
  void LayoutNow();
  // The size the group would need for its children, canvas units.
  virtual Vector2 PreferredSize() = 0;

  // The children this group places, in order.
  std::vector<RectTransform*> LayoutChildren() const;
  // Every live layout group.
  static const std::vector<LayoutGroup*>& allGroups();

  // A child's preferred size (LayoutElement, nested group, text or sprite; else its size).
  // `width` is the width a text would wrap at.
  static Vector2 PreferredSizeOf(RectTransform& child, Vector2 currentSize, float width, bool needWidth, bool needHeight);

 protected:
  // Subclasses that override these call the LayoutGroup versions.
  void OnEnable() override;
  void OnDisable() override;
  virtual void Arrange() = 0;
  // The group's own rectangle (its layout space).
  Rect OwnRect() const;
  // 0 for left/upper, 0.5 for centre/middle, 1 for right/lower.
  float AlignmentOnAxis(int axis) const;
};

}  // namespace engine
