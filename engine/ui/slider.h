#pragma once
// Slider: a value between minValue and maxValue shown by a fill and a handle, set by pressing
// or dragging along it.
//
// The value is always kept inside the range (and whole with wholeNumbers). SetValue, a press
// and a drag call the onValueChanged listeners when the value changes; SetValueWithoutNotify
// does not. Changing the range clamps the value (and notifies when that changes it).
// The fill rectangle's anchors stretch from the start to the value; the handle's anchors sit
// at the value (both along the slider's direction). A press maps the pointer onto the handle's
// parent rectangle (or the fill's parent, or the slider itself).
#include "engine/scene/ref.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/scene/event.h"

namespace engine {

class Slider : public Selectable, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  Event<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at minValue, 1 at maxValue (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnDrag(PointerEventData& e) override;
  bool useDragThreshold() const override { return false; }

  // Puts the fill and handle where the value is.
  void UpdateVisuals();

 protected:
  void OnEnable() override;
  void OnPointerDown(PointerEventData& e) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(const PointerEventData& e);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  float grabOffset_ = 0;  // canvas units between the pointer and the handle's centre
};

}  // namespace engine
