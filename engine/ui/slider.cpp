/*
 * Keeps one number inside a range and shows it through the anchors of two rectangles. Setters,
 * range changes and the pointer lead to Set, which clamps, stores, moves the rectangles and then
 * calls the listeners. A press fixes grabOffset_, and the drags that follow reuse it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui.h"

namespace engine {

// The bounds are sorted because min_ may exceed max_ while a range is being changed, and
// std::clamp needs them in order. NaN becomes the lower bound.
float Slider::Clamp(float v) const {
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float nv = Clamp(v);
  // An unchanged value may still need a new position: with 50 in 0 to 100, raising the maximum to
  // 200 moves it from 0.5 to 0.25 without a notification.
  if (nv == value_) {
    UpdateVisuals();
    return;
  }
  value_ = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(nv);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (std::abs(max_ - min_) < 1e-12f) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f)); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int a = axis();
  auto at = [a](Vector2& v) -> float& { return a == 0 ? v.x : v.y; };
  if (RectTransform* fill = fillRect.Get()) {
    if (reversed()) {
      at(fill->anchorMin) = 1 - t;
      at(fill->anchorMax) = 1;
    } else {
      at(fill->anchorMin) = 0;
      at(fill->anchorMax) = t;
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    const float p = reversed() ? 1 - t : t;
    at(handle->anchorMin) = p;
    at(handle->anchorMax) = p;
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEventData& e) {
  const RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get(); h && h->gameObject().parentObject())
    area = h->gameObject().parentObject()->GetComponent<RectTransform>();
  if (!area)
    if (RectTransform* f = fillRect.Get(); f && f->gameObject().parentObject())
      area = f->gameObject().parentObject()->GetComponent<RectTransform>();
  const Rect r = area ? area->canvasRect() : RectTransform::FrameOf(gameObject()).canvasRect();
  const Vector2 p = UI::ScreenToCanvas(e.position);
  const float length = axis() == 0 ? r.width : r.height;
  if (length <= 0) return;
  // With r.x = 100, a width of 200, the pointer at 155 and grabOffset_ at 5, t is (55 - 5) / 200 =
  // 0.25.
  float t = ((axis() == 0 ? p.x - r.x : p.y - r.y) - grabOffset_) / length;
  if (reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!e.IsLeft() || !IsInteractable()) return;
  grabOffset_ = 0;
  // Pressing on the handle keeps it under the pointer instead of jumping its centre there.
  if (RectTransform* h = handleRect.Get()) {
    const Rect hr = h->canvasRect();
    const Vector2 p = UI::ScreenToCanvas(e.position);
    if (hr.Contains(p)) grabOffset_ = axis() == 0 ? p.x - (hr.x + hr.width / 2) : p.y - (hr.y + hr.height / 2);
  }
  SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!e.IsLeft() || !IsInteractable()) return;
  SetFromPointer(e);
}

}  // namespace engine
