#pragma once
// RectTransform: the rectangle of a UI element, anchored to its parent's rectangle.
//
// Units are canvas units: the reference canvas is 1280 by 720 with the origin at its
// bottom-left corner and y up (see Canvas). The model is the common anchored one:
//  - anchorMin/anchorMax are normalised points of the parent's rectangle. Equal anchors pin the
//    element to a point; different anchors stretch it with the parent.
//  - pivot is the normalised point of the element that anchoredPosition places and that
//    scaling turns around.
//  - anchoredPosition is the pivot's offset from the anchor reference point (the anchors' box
//    interpolated by the pivot). It is kept in the object's Transform local position, so
//    animators and tweens that move an object move UI elements too.
//  - sizeDelta is the size minus the anchors' box (the plain size when the anchors are equal).
//  - The Transform's local scale (x, y) scales the element and its children about the pivot;
//    rotation plays no part in UI.
// An object without a RectTransform under a canvas counts as stretched over its parent.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/base/math.h"

namespace engine {

// Maps a point of an element's own layout space to canvas units (scale, then offset).
struct RectFrame {
  Rect rect;            // the element's rectangle in its own layout space
  Vector2 scale{1, 1};  // layout space -> canvas
  Vector2 offset;
  Vector2 ToCanvas(Vector2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
  // The rectangle in canvas units (normalised when a scale is negative).
  Rect canvasRect() const;
  bool mirroredX() const { return scale.x < 0; }
};

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.f, 100.f};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // The existing RectTransform of `go`, or a new one.
  static RectTransform* Of(GameObject& go);

  // Everything at once.
  void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
           Vector2 pivot = {0.5f, 0.5f});
  // Stretched over the parent with these insets (left, bottom, right, top) in canvas units.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Lower-left and upper-right corners relative to the anchors' corners.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The element's rectangle relative to its pivot, unscaled (x, y = -pivot * size).
  Rect rect() const;
  Vector2 size() const;
  // Changes the size along one axis, keeping the anchors and the pivot's place.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Pins the element to one edge of its parent at `inset` from it with this size (what the
  // layout groups use); the anchors on that axis move to the edge.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The rectangle in canvas units, with every scale above applied.
  Rect canvasRect() const;
  bool ContainsCanvasPoint(Vector2 canvasPoint) const { return canvasRect().Contains(canvasPoint); }

  // This element's rectangle in its parent's layout space, given the parent's rectangle.
  Rect LocalRectIn(Rect parentRect) const;
  // Frame of an element, given its parent's frame (the maths shared by drawing, events and
  // rectangle queries). `rt` may be null: the object then stretches over its parent.
  static RectFrame ChildFrame(const RectFrame& parent, const RectTransform* rt, const Transform& t);
  // Frame of any object: walks up to its canvas (or the whole reference canvas).
  static RectFrame FrameOf(const GameObject& go);
};

}  // namespace engine
