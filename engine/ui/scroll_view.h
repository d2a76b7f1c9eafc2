#pragma once
// ScrollView: a viewport that shows part of a taller content and scrolls it vertically, by the
// mouse wheel over it, by dragging or clicking its scrollbar, or from code.
//
// The view sits on the viewport object (which clips its children with a RectMask2D). `content`
// is a child pinned to the viewport's top edge and stretched across it; its height is what
// scrolls, and its anchored y is the offset (0 shows the top, maxOffset() the bottom). Callers
// put their rows under `content` at y = -top (pivot at the row's top) and call
// SetContentHeight; a long list can keep only its visible rows alive by listening to
// onValueChanged and asking visibleRange().
//
//   ScrollView* view = UIFactory::CreateScrollView(&panel->transform(), "List", {600, 400});
//   for (int i = 0; i < n; ++i) { /* row i under view->content at y = -i * 36 */ }
//   view->SetContentHeight(n * 36.f);
//   view->ScrollToShow(selected * 36.f, 36);   // keeps the selected row in sight
//
// The scrollbar (optional) is a track whose child `scrollbarHandle` grows with the part shown
// and moves with the offset; it hides itself while everything fits.
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollView : public Component, public ScrollHandler {
 public:
  Ref<RectTransform> content;
  // The scrollbar's track and its handle (both may be null).
  Ref<RectTransform> scrollbarTrack;
  Ref<RectTransform> scrollbarHandle;
  // Canvas units per notch of the wheel.
  float scrollSensitivity = 36;
  // Called with the new offset each time it changes.
  Event<float> onValueChanged;

  // Canvas units scrolled down from the top.
  float offset() const;
  float maxOffset() const;
  float viewportHeight() const;
  float contentHeight() const;
  // Sizes the content; the offset stays where it was when it still can.
  void SetContentHeight(float height);
  // Clamped to [0, maxOffset()].
  void SetOffset(float offset);
  // Scrolls as little as needed for the band [top, top + height] of the content (distances
  // down from its top) to show; a band taller than the view shows its top.
  void ScrollToShow(float top, float height);
  // The offset as a fraction of the way down (0 at the top; 0 too when nothing scrolls).
  float normalizedPosition() const;
  void SetNormalizedPosition(float t);
  // The band of the content on show, as distances down from its top.
  struct Band {
    float top, bottom;
  };
  Band visibleRange() const;

  void OnScroll(PointerEventData& e, Vector2 delta) override;
  // The scrollbar's drag and track clicks (see ScrollbarGrip).
  void DragHandleTo(float canvasY, float grabFromTop);
  void PageTowards(float canvasY);

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void UpdateScrollbar();
  float lastViewport_ = -1;
};

// On the scrollbar's track: dragging the handle scrolls, a click beside it pages towards the
// pointer. Made by UIFactory::CreateScrollView.
class ScrollbarGrip : public Component, public DragHandler {
 public:
  Ref<ScrollView> view;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  bool useDragThreshold() const override { return false; }

 protected:
  void OnPointerDown(PointerEventData& e) override;

 private:
  float grab_ = 0;  // where the handle was taken, down from its top (canvas units)
  bool onHandle_ = false;
};

}  // namespace engine
