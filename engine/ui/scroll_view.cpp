/*
 * Scrolls by moving the content's anchored y, which is the only record of the offset. The wheel,
 * paging, handle drags and calls from code all end in SetOffset, which clamps the value, moves the
 * content, refreshes the scrollbar and then tells listeners. LateUpdate repeats this when the
 * viewport height changes, and ScrollbarGrip turns presses and drags on the track into the view's
 * paging and dragging calls.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui.h"

namespace engine {

float ScrollView::offset() const {
  const RectTransform* c = content.Get();
  return c ? c->anchoredPosition().y : 0.f;
}

float ScrollView::viewportHeight() const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->size().y : 0.f;
}

// The plain sizeDelta is the full height only because OnEnable makes both vertical anchors equal.
float ScrollView::contentHeight() const {
  const RectTransform* c = content.Get();
  return c ? c->sizeDelta.y : 0.f;
}

float ScrollView::maxOffset() const { return std::max(0.f, contentHeight() - viewportHeight()); }

void ScrollView::SetContentHeight(float height) {
  RectTransform* c = content.Get();
  if (!c) return;
  // The height goes in before SetOffset, which clamps against it: at offset 300, shrinking to 500
  // in a view of 400 pulls the offset back to 100.
  c->sizeDelta.y = std::max(0.f, std::isfinite(height) ? height : 0.f);
  SetOffset(offset());
  UpdateScrollbar();
}

void ScrollView::SetOffset(float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!std::isfinite(value)) value = 0;
  const float v = std::clamp(value, 0.f, maxOffset());
  const float old = offset();
  c->SetAnchoredPosition({0, v});
  UpdateScrollbar();
  // Listeners run last, so they see the content and scrollbar already moved. Scrolling further at
  // either end clamps to the old value and calls nobody.
  if (v != old) onValueChanged.Invoke(v);
}

// With a view of 400 at offset 0, a row at 504 of height 36 ends at 540, so the offset becomes
// 140. A band already in sight moves nothing.
void ScrollView::ScrollToShow(float top, float height) {
  const float view = viewportHeight();
  const float now = offset();
  if (top < now || height >= view) SetOffset(top);
  else if (top + height > now + view) SetOffset(top + height - view);
}

float ScrollView::normalizedPosition() const {
  const float m = maxOffset();
  return m > 0 ? offset() / m : 0.f;
}

void ScrollView::SetNormalizedPosition(float t) { SetOffset(std::clamp(t, 0.f, 1.f) * maxOffset()); }

ScrollView::Band ScrollView::visibleRange() const {
  const float o = offset();
  return {o, o + viewportHeight()};
}

// A positive wheel delta scrolls towards the top: from 100, one notch of 36 gives 64.
void ScrollView::OnScroll(PointerEventData&, Vector2 delta) { SetOffset(offset() - delta.y * scrollSensitivity); }

void ScrollView::OnEnable() {
  if (RectTransform* c = content.Get()) {
    // Pinned to the top edge and stretched across, whatever the caller set.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta.x = 0;
  }
  UpdateScrollbar();
}

void ScrollView::LateUpdate() {
  // A view that changed size (its parent was laid out anew) keeps its offset in range.
  const float view = viewportHeight();
  // The stored height begins at -1, so the first pass with a real height also clamps.
  if (view != lastViewport_) {
    lastViewport_ = view;
    SetOffset(offset());
  }
}

void ScrollView::UpdateScrollbar() {
  RectTransform* track = scrollbarTrack.Get();
  RectTransform* handle = scrollbarHandle.Get();
  if (!track || !handle) return;
  const float content = contentHeight(), view = viewportHeight();
  // Half a unit of slack keeps rounding from showing a bar for content that fits.
  const bool needed = content > view + 0.5f && view > 0;
  if (track->gameObject().activeSelf() != needed) track->gameObject().SetActive(needed);
  if (!needed) return;
  // The handle covers the part shown, never less than a tenth of the track.
  const float shown = std::clamp(view / content, 0.1f, 1.f);
  // View 400, content 1600 and offset 600 give shown 0.25 and top 0.375, so the handle's anchors
  // run from 0.375 to 0.625.
  const float top = (1 - shown) * normalizedPosition();
  handle->anchorMin = {0, 1 - top - shown};
  handle->anchorMax = {1, 1 - top};
  handle->sizeDelta = {0, 0};
  handle->SetAnchoredPosition({0, 0});
}

void ScrollView::DragHandleTo(float canvasY, float grabFromTop) {
  RectTransform* track = scrollbarTrack.Get();
  RectTransform* handle = scrollbarHandle.Get();
  if (!track || !handle) return;
  const Rect tr = track->canvasRect(), hr = handle->canvasRect();
  // For a track from 100 to 500 and a handle of 100 the travel is 300. A pointer at 320 holding
  // the handle 30 below its top puts that top at 350, halfway down.
  const float travel = tr.height - hr.height;
  if (travel <= 0) return;
  // Distance of the handle's top below the track's top, as a fraction of its travel.
  const float handleTop = canvasY + grabFromTop;
  SetNormalizedPosition((tr.y + tr.height - handleTop) / travel);
}

void ScrollView::PageTowards(float canvasY) {
  RectTransform* handle = scrollbarHandle.Get();
  if (!handle) return;
  const Rect hr = handle->canvasRect();
  // Pages keep one wheel notch of overlap: a view of 400 moves by 364.
  const float page = std::max(1.f, viewportHeight() - scrollSensitivity);
  if (canvasY > hr.y + hr.height) SetOffset(offset() - page);
  else if (canvasY < hr.y) SetOffset(offset() + page);
}

void ScrollbarGrip::OnPointerDown(PointerEventData& e) {
  ScrollView* v = view.Get();
  if (!v || !e.IsLeft()) return;
  const Vector2 p = UI::ScreenToCanvas(e.position);
  RectTransform* handle = v->scrollbarHandle.Get();
  const Rect hr = handle ? handle->canvasRect() : Rect{};
  // Decided once per press: a press beside the handle pages, and dragging on from there does
  // nothing even if the handle arrives under the pointer.
  onHandle_ = handle && hr.Contains(p);
  if (onHandle_) grab_ = hr.y + hr.height - p.y;
  else v->PageTowards(p.y);
}

// Nothing to prepare, as the press has already stored the grab distance.
void ScrollbarGrip::OnBeginDrag(PointerEventData&) {}

void ScrollbarGrip::OnDrag(PointerEventData& e) {
  ScrollView* v = view.Get();
  if (!v || !onHandle_ || !e.IsLeft()) return;
  v->DragHandleTo(UI::ScreenToCanvas(e.position).y, grab_);
}

}  // namespace engine
