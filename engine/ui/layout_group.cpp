/*
 * Holds the list of enabled layout groups and the parts of a layout pass their subclasses share:
 * which children take part, how large each wants to be and where spare room goes. Enabling a group
 * registers it and then runs the subclass's Arrange, the same call LayoutNow makes. No measurement
 * is kept, so every pass sees current values.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace engine {
namespace {
std::vector<LayoutGroup*>& Live() {
  static std::vector<LayoutGroup*> v;
  return v;
}
}  // namespace

// This is the live vector itself: enabling or disabling a group while walking it invalidates the
// iterators.
const std::vector<LayoutGroup*>& LayoutGroup::allGroups() { return Live(); }

void LayoutGroup::OnEnable() {
  Live().push_back(this);
  LayoutNow();
}
void LayoutGroup::OnDisable() { std::erase(Live(), this); }

void LayoutGroup::LayoutNow() { Arrange(); }

Rect LayoutGroup::OwnRect() const { return RectTransform::FrameOf(gameObject()).rect; }

float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int i = int(childAlignment);
  // Reads the anchor as row * 3 + column: value 5 gives 1 across (5 % 3 = 2) and 0.5 down (5 / 3 =
  // 1).
  return axis == 0 ? float(i % 3) * 0.5f : float(i / 3) * 0.5f;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (const auto& child : gameObject().children()) {
    if (!child->activeInHierarchy()) continue;
    auto* le = child->GetComponent<LayoutElement>();
    if (le && le->enabled() && le->ignoreLayout) continue;
    // A child without a RectTransform is given one here, so this query can add a component.
    out.push_back(RectTransform::Of(*child));
  }
  return out;
}

Vector2 LayoutGroup::PreferredSizeOf(RectTransform& child, Vector2 current, float width, bool needW, bool needH) {
  Vector2 pref = current;
  if (!needW && !needH) return pref;
  GameObject& go = child.gameObject();
  LayoutElement* le = nullptr;
  LayoutGroup* group = nullptr;
  Text* text = nullptr;
  Image* image = nullptr;
  // The first enabled component of each kind counts.
  for (const auto& c : go.components()) {
    Component* k = c.get();
    if (!k->enabled()) continue;
    if (!le) le = dynamic_cast<LayoutElement*>(k);
    if (!group) group = dynamic_cast<LayoutGroup*>(k);
    if (!text) text = dynamic_cast<Text*>(k);
    if (!image) image = dynamic_cast<Image*>(k);
  }
  if (group) {
    const Vector2 p = group->PreferredSize();
    if (needW) pref.x = p.x;
    if (needH) pref.y = p.y;
  } else if (text) {
    if (needW) pref.x = text->PreferredSize(0).x;
    // Height depends on the wrap width, so callers settle the width first.
    if (needH) pref.y = text->PreferredSize(width).y;
  } else if (image && image->sprite) {
    const Vector2 frame = image->sprite->frameSizePixels();  // a trimmed frame counts whole
    if (needW) pref.x = frame.x;
    if (needH) pref.y = frame.y;
  }
  // Overrides the measured size; the minimum comes last, so preferred 80 with minimum 120 gives
  // 120.
  if (le) {
    if (needW && le->preferredWidth >= 0) pref.x = le->preferredWidth;
    if (needH && le->preferredHeight >= 0) pref.y = le->preferredHeight;
    if (le->minWidth >= 0) pref.x = std::max(pref.x, le->minWidth);
    if (le->minHeight >= 0) pref.y = std::max(pref.y, le->minHeight);
  }
  return pref;
}

}  // namespace engine
