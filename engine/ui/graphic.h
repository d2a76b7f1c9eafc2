#pragma once
// Graphic: a UI element that draws something (Image, RawImage, Text). Graphics are also what
// pointers hit: a graphic with raycastTarget set catches the pointer over its rectangle, and
// the pointer calls then go to its object (or, when that object has no listening component,
// up to the nearest parent that has one).
#include "engine/anim/sprite_target.h"
#include "engine/render/draw_context.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// What the canvas hands a graphic to draw itself with.
struct UIDrawArgs {
  DrawContext& dc;
  CanvasMapping map;
  Rect canvasRect;  // the element's rectangle, canvas units
  Rect windowRect;  // the same in window pixels
  bool mirroredX = false;
  float alpha = 1;  // product of the CanvasGroup alphas above
};

class Graphic : public Component, public ColorTarget {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() { return RectTransform::Of(gameObject()); }
  // colour x the control tint, with the group alpha.
  Color DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
  }
  // The colour a control (Button, Toggle...) multiplies this graphic by, to show hover and
  // press; kept apart from `color` so that game code tinting an image keeps its own colour.
  Color controlTint() const { return tint_; }
  void SetControlTint(Color c) { tint_ = c; }

  // Animators' colour and alpha tracks drive `color`.
  Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(const Color& c) override { color = c; }

  // Called by the canvas while drawing (only while active and enabled).
  virtual void DrawGraphic(const UIDrawArgs& args) = 0;

 private:
  Color tint_ = Color::White();
};

}  // namespace engine

namespace engine {

// A control that draws something over its children once they are drawn (an input field's
// caret).
class UIDrawsAfterChildren {
 public:
  virtual ~UIDrawsAfterChildren() = default;
  virtual void DrawAfterChildren(const UIDrawArgs& args) = 0;
};

}  // namespace engine
