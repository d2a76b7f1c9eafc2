/*
 * Walks the active objects under each sorting canvas depth first and hands the state each one
 * inherits to the walker's callbacks. WalkUI starts a fresh UIVisit per canvas; Visit copies its
 * parent's, adjusts frame, alpha, hit flags and clip for one object, and passes the result down,
 * so siblings cannot affect each other. Classify picks out the components that matter with the
 * help of the type bits cached by UIPartsOf.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {
// Rects that do not meet give a width or height of 0, never a negative one: x spans 0 to 10 and 15
// to 20 give x0 = 15, x1 = 10, width 0. Visible relies on this to hide what lies outside nested
// masks.
Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

struct Parts {
  RectTransform* rt = nullptr;
  Canvas* sortingCanvas = nullptr;
  CanvasGroup* group = nullptr;
  bool mask = false;
};
// The first RectTransform counts; of canvases and groups that qualify, the last one wins.
Parts Classify(const GameObject& go) {
  Parts p;
  for (const auto& c : go.components()) {
    Component* k = c.get();
    const unsigned bits = UIPartsOf(*k);
    if (!bits) continue;
    if (!p.rt && (bits & kUIRect)) p.rt = dynamic_cast<RectTransform*>(k);
    if (bits & kUICanvas)
      if (auto* cv = dynamic_cast<Canvas*>(k); cv && cv->enabled() && cv->sortsOnItsOwn()) p.sortingCanvas = cv;
    if (bits & kUIGroup)
      if (auto* g = dynamic_cast<CanvasGroup*>(k); g && g->enabled()) p.group = g;
    if (bits & kUIMask)
      if (auto* m = dynamic_cast<RectMask2D*>(k); m && m->enabled()) p.mask = true;
  }
  return p;
}

void Visit(const UIWalker& w, GameObject& go, const UIVisit& parent, bool isCanvasRoot) {
  if (!go.activeInHierarchy()) return;
  const Parts parts = Classify(go);
  // A nested canvas that sorts on its own is walked in its own turn.
  if (!isCanvasRoot && parts.sortingCanvas) return;
  UIVisit v = parent;
  v.go = &go;
  if (!isCanvasRoot) v.frame = RectTransform::ChildFrame(parent.frame, parts.rt, go.transform());
  v.canvasRect = v.frame.canvasRect();
  if (parts.group) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The two flags can only be turned off on
    // the way down.
    v.alpha *= parts.group->alpha;
    v.blocksRaycasts = v.blocksRaycasts && parts.group->blocksRaycasts;
    v.interactable = v.interactable && parts.group->interactable;
  }
  const bool descend = !w.enter || w.enter(v);
  if (descend) {
    // The mask cuts the children, not its own object, so leave still gets v with the outer clip.
    // Leave also runs when enter returned false.
    UIVisit inner = v;
    if (parts.mask) {
      inner.clip = v.clipped ? Intersect(v.clip, v.canvasRect) : v.canvasRect;
      inner.clipped = true;
    }
    // Children by index: drawing never changes the tree, and a walker that does must not.
    const auto& children = go.children();
    for (std::size_t i = 0; i < children.size(); ++i) Visit(w, *children[i], inner, false);
  }
  if (w.leave) w.leave(v);
}
}  // namespace

unsigned UIPartsOf(const Component& c) {
  // Keyed by the type's own type_info object (one per type in the program): looking one up
  // compares no names, where a failed dynamic_cast may.
  static std::unordered_map<const std::type_info*, unsigned> kinds;
  const std::type_info* type = &typeid(c);
  auto it = kinds.find(type);
  if (it != kinds.end()) return it->second;
  Component* k = const_cast<Component*>(&c);
  unsigned bits = 0;
  if (dynamic_cast<RectTransform*>(k)) bits |= kUIRect;
  if (dynamic_cast<Canvas*>(k)) bits |= kUICanvas;
  if (dynamic_cast<CanvasGroup*>(k)) bits |= kUIGroup;
  if (dynamic_cast<RectMask2D*>(k)) bits |= kUIMask;
  if (dynamic_cast<Graphic*>(k)) bits |= kUIGraphic;
  if (dynamic_cast<UIDrawsAfterChildren*>(k)) bits |= kUIDrawsAfter;
  kinds.emplace(type, bits);
  return bits;
}

Graphic* AsGraphic(Component* c) { return c && (UIPartsOf(*c) & kUIGraphic) ? dynamic_cast<Graphic*>(c) : nullptr; }

bool UIVisit::Visible() const {
  if (!clipped) return true;
  return clip.width > 0 && clip.height > 0 && clip.Overlaps(canvasRect);
}

void WalkUI(const UIWalker& w) {
  for (Canvas* canvas : Canvas::SortedCanvases()) {
    // Each canvas begins with alpha 1 and no clip, so groups and masks above a nested sorting
    // canvas do not reach it.
    UIVisit root;
    root.canvas = canvas;
    root.frame = RectTransform::FrameOf(canvas->gameObject());
    Visit(w, canvas->gameObject(), root, true);
  }
}

}  // namespace engine
