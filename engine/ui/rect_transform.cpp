/*
 * Turns anchors, pivot, position and size into rectangles. LocalRectIn places an element in its
 * parent's layout space, ChildFrame adds the scale and offset that lead to canvas units, and
 * FrameOf climbs to the root canvas and combines the frames on the way back down. No result is
 * stored, so each query walks the ancestors again and sees the current values.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {
namespace {
// The end of every upward walk: the whole canvas, with layout units equal to canvas units.
RectFrame ReferenceFrame() {
  RectFrame f;
  f.rect = {0, 0, 1280.f, 720.f};
  return f;
}
}  // namespace

// Maps two opposite corners and sorts them, since a negative scale swaps them. With x 0, width
// 100, scale -1 and offset 300 the corners land on 300 and 200, giving x 200 and width 100.
Rect RectFrame::canvasRect() const {
  Vector2 a = ToCanvas({rect.x, rect.y});
  Vector2 b = ToCanvas({rect.x + rect.width, rect.y + rect.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }
void RectTransform::SetAnchoredPosition(Vector2 p) {
  Vector3 l = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, l.z});
}

RectTransform* RectTransform::Of(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return rt;
  return go.AddComponent<RectTransform>();
}

void RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size, Vector2 piv) {
  anchorMin = aMin;
  anchorMax = aMax;
  pivot = piv;
  sizeDelta = size;
  SetAnchoredPosition(pos);
}

// Right and top are insets, hence the minus signs. Stretch(10, 20, 30, 40) ends with sizeDelta
// (-40, -60), which in a 1280 by 720 parent is a size of 1240 by 660.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin({left, bottom});
  SetOffsetMax({-right, -top});
}

// With the anchors' box taken as zero-sized, the lower-left corner sits at
// anchoredPosition - pivot * sizeDelta, the upper-right at anchoredPosition + (1 - pivot) * sizeDelta.
Vector2 RectTransform::offsetMin() const {
  Vector2 p = anchoredPosition();
  return {p.x - pivot.x * sizeDelta.x, p.y - pivot.y * sizeDelta.y};
}
Vector2 RectTransform::offsetMax() const {
  Vector2 p = anchoredPosition();
  return {p.x + (1 - pivot.x) * sizeDelta.x, p.y + (1 - pivot.y) * sizeDelta.y};
}
// Moves the lower-left corner and keeps the upper-right one: the size loses d and the pivot moves
// by its share of d. With pivot 0.5, position 0 and size 100, going from -50 to -30 gives size 80
// and position 10, so the far side stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 o = offsetMin();
  Vector2 d = v - o;
  sizeDelta = sizeDelta - d;
  Vector2 p = anchoredPosition();
  SetAnchoredPosition({p.x + d.x * (1 - pivot.x), p.y + d.y * (1 - pivot.y)});
}
// The mirror case: the size gains d and the pivot moves by d * pivot, which keeps the lower-left
// corner still.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 o = offsetMax();
  Vector2 d = v - o;
  sizeDelta = sizeDelta + d;
  Vector2 p = anchoredPosition();
  SetAnchoredPosition({p.x + d.x * pivot.x, p.y + d.y * pivot.y});
}

Rect RectTransform::LocalRectIn(Rect parent) const {
  const Vector2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  const Vector2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  // Nothing clamps this: a sizeDelta below minus the anchors' box gives a negative size.
  const Vector2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
  const Vector2 pos = anchoredPosition();
  // For a stretched width in a 1280 parent with sizeDelta -40, position -10 and pivot 0.5, the
  // size is 1240 and the pivot lands at 630, so the left edge is at 10.
  const Vector2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + pos.x, aMin.y + (aMax.y - aMin.y) * pivot.y + pos.y};
  return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

RectFrame RectTransform::ChildFrame(const RectFrame& parent, const RectTransform* rt, const Transform& t) {
  RectFrame f;
  Vector2 piv{0.5f, 0.5f};
  if (rt) {
    f.rect = rt->LocalRectIn(parent.rect);
    piv = rt->pivot;
  } else {
    // Without a RectTransform the parent's size is taken over, shifted by the local position, and
    // scaling turns around the centre.
    const Vector2 p = t.localPosition().xy();
    f.rect = {parent.rect.x + p.x, parent.rect.y + p.y, parent.rect.width, parent.rect.height};
  }
  const Vector3 s3 = t.localScale();
  const Vector2 s{s3.x, s3.y};
  const Vector2 pv{f.rect.x + piv.x * f.rect.width, f.rect.y + piv.y * f.rect.height};
  // Own space -> parent space is a scale about the pivot; then the parent's own mapping.
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // Keeps the pivot in place under scaling. With an unscaled parent, pivot at 200 and scale 0.5,
  // the offset is 100: point 200 maps to 200 and point 300 to 250.
  f.offset = {parent.offset.x + pv.x * parent.scale.x * (1 - s.x), parent.offset.y + pv.y * parent.scale.y * (1 - s.y)};
  return f;
}

RectFrame RectTransform::FrameOf(const GameObject& go) {
  const auto* canvas = go.GetComponent<Canvas>();
  // A root canvas ends the climb, and its own transform is left out of the result.
  if (canvas && canvas->isRootCanvas()) return ReferenceFrame();
  RectFrame parent = ReferenceFrame();
  if (const GameObject* up = go.parentObject()) parent = FrameOf(*up);
  return ChildFrame(parent, go.GetComponent<RectTransform>(), go.transform());
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// This is the layout size before any scale; canvasRect() gives the scaled one.
Vector2 RectTransform::size() const {
  const RectFrame f = FrameOf(gameObject());
  return {f.rect.width, f.rect.height};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const Vector2 current = size();
  const float now = i == 0 ? current.x : current.y;
  // Size is the anchors' box plus sizeDelta, so adding the difference works for stretched elements
  // too: 1240 wide with sizeDelta -40, set to 1000, gives -280.
  if (i == 0) sizeDelta.x += value - now;
  else sizeDelta.y += value - now;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
  const bool horizontal = edge == Edge::Left || edge == Edge::Right;
  // Left and Bottom pin to anchor 0, Right and Top to anchor 1 (y grows up).
  const bool far = edge == Edge::Right || edge == Edge::Top;
  const float anchor = far ? 1.f : 0.f;
  Vector2 pos = anchoredPosition();
  if (horizontal) {
    anchorMin.x = anchorMax.x = anchor;
    sizeDelta.x = value;
    // For the right edge with inset 10, width 100 and pivot 0.5 this is -60, so the element spans
    // 110 to 10 units left of that edge. The other axis keeps its anchors, size and position.
    pos.x = far ? -inset - value * (1 - pivot.x) : inset + value * pivot.x;
  } else {
    anchorMin.y = anchorMax.y = anchor;
    sizeDelta.y = value;
    pos.y = far ? -inset - value * (1 - pivot.y) : inset + value * pivot.y;
  }
  SetAnchoredPosition(pos);
}

Rect RectTransform::canvasRect() const { return FrameOf(gameObject()).canvasRect(); }

}  // namespace engine
