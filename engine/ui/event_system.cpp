/*
 * Turns the frame's mouse and touch input into enter, exit, down, up, click, drag and scroll calls
 * on UI objects. Process collects the hit targets in drawing order, then handles either the
 * touches or the mouse. Each pointer passes through EnterExit first and then Press, Drag and
 * Release, which carry the pressed and dragged objects between frames in its PointerEventData.
 * Calls climb from the hit element to the nearest parent that wants them. Handlers may destroy
 * objects, so what is kept between frames is held in Ref and fetched again.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {
enum class Hook { Enter, Exit, Down, Up, Click };

// Parts of an element that only draw, place or group it: pointer calls pass them by on their
// way to the nearest component that may want them.
bool IsPassive(const Component* c) {
  // A component of any other type ends the climb in NearestListener, whether or not it handles
  // pointer calls. A new type that should let clicks through to its parents must be added here.
  return dynamic_cast<const Transform*>(c) || dynamic_cast<const RectTransform*>(c) ||
         dynamic_cast<const Graphic*>(c) || dynamic_cast<const Canvas*>(c) || dynamic_cast<const CanvasGroup*>(c) ||
         dynamic_cast<const RectMask2D*>(c) || dynamic_cast<const LayoutGroup*>(c) ||
         dynamic_cast<const LayoutElement*>(c) || dynamic_cast<const SpriteRenderer*>(c) ||
         dynamic_cast<const Camera*>(c) || dynamic_cast<const Animator*>(c) || dynamic_cast<const AudioSource*>(c);
}

// Takes a snapshot, because a handler may add or remove components while the caller is still
// looping.
std::vector<Ref<Component>> LiveComponents(GameObject& go) {
  std::vector<Ref<Component>> out;
  for (const auto& c : go.components())
    if (ComponentCalls::IsLive(*c)) out.push_back(Ref<Component>(c.get()));
  return out;
}

void CallAll(GameObject* go, Hook hook, PointerEventData& e) {
  if (!go) return;
  for (const Ref<Component>& ref : LiveComponents(*go)) {
    Component* c = ref.Get();
    // Checked again for each call: an earlier handler in this loop may have destroyed or disabled
    // this component.
    if (!c || !ComponentCalls::IsLive(*c)) continue;
    switch (hook) {
      case Hook::Enter: ComponentCalls::PointerEnter(*c, e); break;
      case Hook::Exit: ComponentCalls::PointerExit(*c, e); break;
      case Hook::Down: ComponentCalls::PointerDown(*c, e); break;
      case Hook::Up: ComponentCalls::PointerUp(*c, e); break;
      case Hook::Click: ComponentCalls::PointerClick(*c, e); break;
    }
  }
}

// Looks at go itself first, then climbs; a match needs a live component that implements Handler.
template <class Handler>
GameObject* NearestWith(GameObject* go) {
  for (GameObject* g = go; g; g = g->parentObject())
    for (const auto& c : g->components())
      if (ComponentCalls::IsLive(*c) && dynamic_cast<Handler*>(c.get())) return g;
  return nullptr;
}

// Like CallAll, but for components that implement Handler. A std::exception from one handler is
// logged and the next one still runs.
template <class Handler, class Fn>
void ForEachHandler(GameObject* go, Fn fn) {
  if (!go) return;
  for (const Ref<Component>& ref : LiveComponents(*go)) {
    Component* c = ref.Get();
    auto* h = c && ComponentCalls::IsLive(*c) ? dynamic_cast<Handler*>(c) : nullptr;
    if (!h) continue;
    try {
      fn(*h);
    } catch (const std::exception& ex) {
      Log::Error("Exception in a UI control of \"" + go->name() + "\": " + ex.what());
    }
  }
}

bool Contains(const std::vector<GameObject*>& v, const GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); }
}  // namespace

EventSystem& EventSystem::current() {
  static EventSystem es;
  return es;
}

GameObject* EventSystem::NearestListener(GameObject* go) {
  for (GameObject* g = go; g; g = g->parentObject())
    for (const auto& c : g->components())
      if (ComponentCalls::IsLive(*c) && !IsPassive(c.get())) return g;
  return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // OnDeselect and OnSelect may try to select something themselves; without this guard the nested
  // change would interleave with the outer one.
  if (selecting_) {
    Log::Warning("A UI selection was changed while the selection was changing; the change was ignored");
    return;
  }
  GameObject* old = selected_.Get();
  if (go == old) return;
  selecting_ = true;
  ForEachHandler<Selectable>(old, [](Selectable& s) { s.OnDeselect(); });
  // Switched between the two calls, so OnDeselect still sees the old selection and OnSelect
  // already sees the new one.
  selected_ = go;
  ForEachHandler<Selectable>(go, [](Selectable& s) { s.OnSelect(); });
  selecting_ = false;
}

void EventSystem::BuildTargets() {
  targets_.clear();
  UIWalker w;
  w.enter = [this](const UIVisit& v) {
    if (!v.blocksRaycasts) return false;  // nothing below can be hit
    for (const auto& c : v.go->components()) {
      auto* g = AsGraphic(c.get());
      // One live graphic that accepts raycasts is enough; the break keeps an object from being
      // listed twice.
      if (g && g->raycastTarget && ComponentCalls::IsLive(*g)) {
        targets_.push_back({Ref<GameObject>(v.go), v.canvasRect, v.clipped, v.clip});
        break;
      }
    }
    return true;
  };
  WalkUI(w);
}

GameObject* EventSystem::Hit(Vector2 windowPoint) {
  const Vector2 p = mapping_.ToCanvas(windowPoint);
  // Targets are in drawing order, so walking backwards meets the topmost first.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    GameObject* g = it->go.Get();
    // The list was built before this frame's handlers ran, and they may since have destroyed or
    // deactivated an object.
    if (!g || !g->activeInHierarchy()) continue;
    if (!it->canvasRect.Contains(p)) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    return g;
  }
  return nullptr;
}

GameObject* EventSystem::RaycastTop(Vector2 windowPoint) {
  mapping_ = UI::canvasMapping();
  BuildTargets();
  return Hit(windowPoint);
}

// Collects every target under the point, topmost first. Like RaycastTop it rebuilds the target
// list, so it reflects the scene at the time of the call.
std::vector<GameObject*> EventSystem::RaycastAll(Vector2 windowPoint) {
  mapping_ = UI::canvasMapping();
  BuildTargets();
  std::vector<GameObject*> out;
  const Vector2 p = mapping_.ToCanvas(windowPoint);
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    GameObject* g = it->go.Get();
    if (g && it->canvasRect.Contains(p) && (!it->clipped || it->clip.Contains(p))) out.push_back(g);
  }
  return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* p = pointer(pointerId);
  return p && p->pointerEnter.Get() != nullptr;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  // The mouse has no pointer until it first moves or a button is used, nor while touches are in
  // charge.
  if (pointerId == PointerEventData::kMousePointerId) return mouseLive_ ? &mouseHover_ : nullptr;
  auto it = touches_.find(pointerId);
  return it == touches_.end() ? nullptr : &it->second.data;
}

// Drops all pointer and selection state without calling any handler: no Exit, Up or OnDeselect is
// sent.
void EventSystem::Reset() {
  selected_ = nullptr;
  selecting_ = false;
  targets_.clear();
  mouseHover_ = PointerEventData{};
  mouseHovered_.clear();
  for (auto& b : mouseButtons_) b = PointerEventData{};
  mouseLive_ = false;
  lastMousePosition_ = {};  // where the input state starts: a first frame that moved counts
  touches_.clear();
}

void EventSystem::Process() {
  // Frames only grow within one run of the engine: a smaller number means a new run.
  const std::int64_t frame = Time::frameCount();
  // An equal frame number resets too, so Process must run only once per frame.
  if (frame <= lastFrame_) Reset();
  lastFrame_ = frame;
  mapping_ = UI::canvasMapping();
  BuildTargets();
  // Fingers still remembered count as well, so that those gone from the input get released by
  // ProcessTouches.
  if (!Input::touches().empty() || !touches_.empty()) {
    // Touch takes over from the mouse: held buttons are released without a click and the hover
    // ends, so no object stays pressed or entered.
    if (mouseLive_) {
      for (auto& b : mouseButtons_)
        if (b.pointerPress || b.pointerDrag) Release(b, nullptr, false);
      EnterExit(mouseHover_, mouseHovered_, nullptr);
      mouseLive_ = false;
    }
    ProcessTouches();
    // Kept up to date during touches, so the mouse does not seem to have jumped once they end.
    lastMousePosition_ = Input::mousePosition();
    return;
  }
  ProcessMouse();
}

void EventSystem::ProcessMouse() {
  const Vector2 mp = Input::mousePosition();
  bool anyButton = false;
  for (int b = 0; b < 3; ++b)
    anyButton = anyButton || Input::GetMouseButton(b) || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b);
  // A mouse that rests untouched hovers nothing; the first movement or button use brings it to
  // life.
  if (!mouseLive_ && (mp != lastMousePosition_ || anyButton)) mouseLive_ = true;
  const Vector2 delta = mp - lastMousePosition_;
  lastMousePosition_ = mp;
  if (!mouseLive_) return;

  GameObject* hit = Hit(mp);
  mouseHover_.pointerId = PointerEventData::kMousePointerId;
  mouseHover_.position = mp;
  mouseHover_.timestamp = Input::state().mouseMovedAt ? Input::state().mouseMovedAt : Input::frameTime();
  mouseHover_.delta = delta;
  mouseHover_.pointerCurrentRaycast = hit;
  EnterExit(mouseHover_, mouseHovered_, hit);

  for (int b = 0; b < 3; ++b) {
    PointerEventData& pd = mouseButtons_[b];
    pd.pointerId = PointerEventData::kMousePointerId;
    pd.button = static_cast<PointerButton>(b);
    pd.position = mp;
    pd.delta = delta;
    pd.timestamp = Input::GetMouseButtonDown(b) ? Input::GetMouseButtonDownTime(b)
                   : Input::GetMouseButtonUp(b) ? Input::GetMouseButtonUpTime(b)
                                                : mouseHover_.timestamp;
    pd.pointerCurrentRaycast = hit;
    pd.pointerEnter = mouseHover_.pointerEnter;
    // The order lets a button that goes down and up within one frame still give a full press and
    // click. Drag does nothing in the frame of the press, as the pointer has not yet moved from
    // pressPosition.
    if (Input::GetMouseButtonDown(b)) Press(pd, hit);
    if (Input::GetMouseButton(b)) Drag(pd);
    if (Input::GetMouseButtonUp(b)) Release(pd, hit, true);
  }

  const Vector2 wheel = Input::mouseScrollDelta();
  if ((wheel.x != 0 || wheel.y != 0) && hit) {
    // The wheel goes to the nearest scroll handler at or above the hit element, so a list scrolls
    // while the pointer is over one of its items.
    GameObject* target = NearestWith<ScrollHandler>(hit);
    ForEachHandler<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(mouseHover_, wheel); });
  }
}

void EventSystem::ProcessTouches() {
  std::set<int> seen;
  for (const Touch& t : Input::touches()) {
    seen.insert(t.fingerId);
    // Must be looked up before the next line, whose operator[] creates the entry.
    const bool fresh = touches_.find(t.fingerId) == touches_.end();
    TouchPointer& tp = touches_[t.fingerId];
    PointerEventData& d = tp.data;
    if (fresh) {
      d = PointerEventData{};
      d.pointerId = t.fingerId;
      d.isTouch = true;
      d.position = t.position;
    } else {
      // Taken before position is overwritten; a fresh finger keeps the default delta.
      d.delta = t.position - d.position;
      d.position = t.position;
    }
    d.timestamp = t.timestamp ? t.timestamp : Input::frameTime();
    GameObject* hit = Hit(t.position);
    d.pointerCurrentRaycast = hit;
    EnterExit(d, tp.hovered, hit);
    // A finger we have not seen yet is a press, whatever its phase (down and up in one frame
    // is a tap).
    if (fresh) Press(d, hit);
    else Drag(d);
    if (t.phase == TouchPhase::Ended) {
      Release(d, hit, true);
      // A lifted finger hovers nothing, so Exit goes to the whole chain before the pointer is
      // forgotten.
      EnterExit(d, tp.hovered, nullptr);
      touches_.erase(t.fingerId);
    }
  }
  // Fingers that vanished without ending (input reset): released without a click.
  for (auto it = touches_.begin(); it != touches_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    Release(it->second.data, nullptr, false);
    EnterExit(it->second.data, it->second.hovered, nullptr);
    it = touches_.erase(it);
  }
}

// The hovered list holds the target and all its parents. Moving from item A to item B of one list
// changes the chain from {A, list} to {B, list}: A gets Exit, B gets Enter, and the list gets
// neither.
void EventSystem::EnterExit(PointerEventData& p, std::vector<Ref<GameObject>>& hovered, GameObject* newTarget) {
  std::vector<GameObject*> chain;
  for (GameObject* g = newTarget; g; g = g->parentObject()) chain.push_back(g);
  std::vector<GameObject*> old;
  for (const auto& h : hovered)
    if (GameObject* g = h.Get()) old.push_back(g);
  if (old == chain) {
    p.pointerEnter = newTarget;
    return;
  }
  // Leaving: the old target and its parents up to the first one still under the pointer.
  for (GameObject* g : old)
    if (!Contains(chain, g)) {
      Ref<GameObject> keep(g);
      if (keep) CallAll(keep.Get(), Hook::Exit, p);
    }
  // Set between the two rounds, so Exit handlers still see the old target and Enter handlers the
  // new one.
  p.pointerEnter = newTarget;
  hovered.clear();
  for (GameObject* g : chain) hovered.push_back(Ref<GameObject>(g));
  // Entering: the new target first, then its parents that were not under the pointer already.
  for (const Ref<GameObject>& r : std::vector<Ref<GameObject>>(hovered)) {
    GameObject* g = r.Get();
    if (g && !Contains(old, g)) CallAll(g, Hook::Enter, p);
  }
}

void EventSystem::SelectOnPress(GameObject* hit) {
  // The nearest control above the target; a control that is not interactable takes the press
  // from its parents but selects nothing.
  GameObject* next = nullptr;
  for (GameObject* g = hit; g; g = g->parentObject()) {
    Selectable* found = nullptr;
    for (const auto& c : g->components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      if (s && ComponentCalls::IsLive(*s)) {
        found = s;
        break;
      }
    }
    if (!found) continue;
    if (found->IsInteractable()) next = g;
    break;
  }
  // With no interactable control found, next is null, so a press on empty space clears the
  // selection.
  if (next != selected_.Get()) SetSelectedGameObject(next);
}

void EventSystem::Press(PointerEventData& p, GameObject* hit) {
  p.used = false;
  p.pressPosition = p.position;
  p.eligibleForClick = true;
  p.dragging = false;
  p.rawPointerPress = hit;
  // Selecting runs OnDeselect and OnSelect handlers that may destroy the hit object, so it is
  // fetched again through the Ref afterwards.
  Ref<GameObject> hitRef(hit);
  if (p.IsLeft()) SelectOnPress(hit);
  GameObject* target = NearestListener(hitRef.Get());
  p.pointerPress = target;
  // Found separately from the press target: a press may go to a button while a parent of it takes
  // the drag.
  p.pointerDrag = NearestWith<DragHandler>(hitRef.Get());
  if (target) CallAll(target, Hook::Down, p);
}

void EventSystem::Drag(PointerEventData& p) {
  GameObject* dg = p.pointerDrag.Get();
  if (!dg) return;
  if (!p.dragging) {
    bool threshold = false;
    // One handler that wants the threshold is enough to apply it to the whole object.
    ForEachHandler<DragHandler>(dg, [&](DragHandler& h) { threshold = threshold || h.useDragThreshold(); });
    const float moved = (p.position - p.pressPosition).Length();
    // With a dragThreshold of 10, a move of 6 does nothing and one of 10 starts the drag. Without
    // a threshold, any distance above 0 does.
    if (threshold ? moved < dragThreshold : moved <= 0) return;
    // eligibleForClick stays set, so a drag released over the pressed object still clicks unless a
    // handler clears the flag.
    p.dragging = true;
    ForEachHandler<DragHandler>(dg, [&](DragHandler& h) { h.OnBeginDrag(p); });
  }
  // Also reached in the frame the drag begins, right after OnBeginDrag; a pointer that rests sends
  // nothing. The object is fetched again in case OnBeginDrag destroyed it.
  if (p.delta.x != 0 || p.delta.y != 0) ForEachHandler<DragHandler>(p.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p, GameObject* hit, bool allowClick) {
  Ref<GameObject> hitRef(hit);
  GameObject* pressed = p.pointerPress.Get();
  if (pressed) CallAll(pressed, Hook::Up, p);
  // An Up handler may have destroyed the pressed object, so it is read again before the click.
  pressed = p.pointerPress.Get();
  GameObject* clickTarget = NearestListener(hitRef.Get());
  // Listeners are compared, not raw hits: pressing a button's label and releasing on its
  // background is still a click.
  if (allowClick && pressed && pressed == clickTarget && p.eligibleForClick) {
    const double now = Time::realtimeSinceStartup();
    // Clicks less than 0.3 s apart add up: at 1.0, 1.2 and 1.6 s the counts are 1, 2 and 1.
    p.clickCount = now - p.clickTime < 0.3 ? p.clickCount + 1 : 1;
    p.clickTime = now;
    CallAll(pressed, Hook::Click, p);
  }
  // The drag ends after Up and Click, and before pointerDrag and dragging are cleared, so
  // OnEndDrag can still read them.
  if (p.dragging) ForEachHandler<DragHandler>(p.pointerDrag.Get(), [&](DragHandler& h) { h.OnEndDrag(p); });
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
  p.eligibleForClick = false;
  p.dragging = false;
}

}  // namespace engine
