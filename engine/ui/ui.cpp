#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {
struct UIState {
  Subscription events, layout;
  int overlay = 0;
};
UIState& S() {
  static UIState s;
  return s;
}

int Depth(const GameObject& go) {
  int d = 0;
  for (const GameObject* g = go.parentObject(); g; g = g->parentObject()) ++d;
  return d;
}

void LayoutAndTint() {
  UI::LayoutAll();
  const std::vector<Selectable*> controls = Selectable::allSelectables();
  for (Selectable* s : controls) s->UpdateTint();
}
}  // namespace

// Starting again replaces the earlier subscriptions: the engine forgets its systems when it
// shuts down, and a new run must get them back, never twice. Their slots keep them where they
// belong however often a canvas switched on starts the UI again.
void UI::Init() {
  auto& s = S();
  s.events.Cancel();
  s.layout.Cancel();
  s.events = Engine::Subscribe(FrameSlot::UIEvents, [] { EventSystem::current().Process(); });
  s.layout = Engine::Subscribe(FrameSlot::UILayout, LayoutAndTint);
  if (s.overlay) Renderer::RemoveOverlay(s.overlay);
  s.overlay = Renderer::AddOverlay(kOverlayOrder, [](DrawContext& dc) { UI::DrawCanvases(dc); });
}

void UI::Shutdown() {
  auto& s = S();
  s.events.Cancel();
  s.layout.Cancel();
  if (s.overlay) Renderer::RemoveOverlay(s.overlay);
  s = UIState{};
  EventSystem::current().Reset();
}

CanvasMapping UI::canvasMapping() {
  if (Renderer::initialized()) return Renderer::canvasMapping();
  return CanvasMapping::For(Input::state().screenWidth, Input::state().screenHeight);
}

void UI::LayoutAll() {
  std::vector<LayoutGroup*> groups;
  for (LayoutGroup* g : LayoutGroup::allGroups())
    if (g->isActiveAndEnabled()) groups.push_back(g);
  // Parents first: a group may size a child whose own group then lays out inside it.
  std::stable_sort(groups.begin(), groups.end(),
                   [](LayoutGroup* a, LayoutGroup* b) { return Depth(a->gameObject()) < Depth(b->gameObject()); });
  for (LayoutGroup* g : groups) g->LayoutNow();
}

void UI::DrawCanvases(DrawContext& dc) {
  LayoutAll();
  const CanvasMapping map = dc.canvas();
  const Rect window{0, 0, float(dc.width()), float(dc.height())};
  auto args = [&](const UIVisit& v) {
    UIDrawArgs a{dc, map, v.canvasRect, map.ToWindow(v.canvasRect), v.frame.mirroredX(), v.alpha};
    return a;
  };
  UIWalker w;
  w.enter = [&](const UIVisit& v) {
    if (!(v.alpha > 0)) return false;  // a fully faded group draws nothing below it
    if (!v.Visible()) return true;
    const UIDrawArgs a = args(v);
    if (!a.windowRect.Overlaps(window) && a.windowRect.width > 0) return true;
    bool clipped = false;
    for (const auto& c : v.go->components()) {
      auto* g = AsGraphic(c.get());
      if (!g || !ComponentCalls::IsLive(*g)) continue;
      if (v.clipped && !clipped) {
        dc.PushClipRect(map.ToWindow(v.clip));
        clipped = true;
      }
      g->DrawGraphic(a);
    }
    if (clipped) dc.PopClipRect();
    return true;
  };
  w.leave = [&](const UIVisit& v) {
    for (const auto& c : v.go->components()) {
      if (!(UIPartsOf(*c) & kUIDrawsAfter)) continue;
      auto* d = dynamic_cast<UIDrawsAfterChildren*>(c.get());
      if (!d || !ComponentCalls::IsLive(*c)) continue;
      if (v.clipped) dc.PushClipRect(map.ToWindow(v.clip));
      d->DrawAfterChildren(args(v));
      if (v.clipped) dc.PopClipRect();
    }
  };
  WalkUI(w);
  dc.ClearClipRect();
}

}  // namespace engine
