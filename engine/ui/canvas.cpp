/*
 * Keeps a list of the enabled canvases and finds which canvas decides the drawing order of an
 * object. OnEnable and OnDisable maintain the list, and SortedCanvases filters and sorts it afresh
 * on each call. SortingCanvasOf ignores the list and climbs the parents instead.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> v;
  return v;
}
}  // namespace

bool Canvas::isRootCanvas() const {
  // The search starts at the parent, and a disabled canvas above does not count.
  for (const GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
    for (const auto& c : g->components())
      if (auto* cv = dynamic_cast<const Canvas*>(c.get()); cv && cv->enabled()) return false;
  return true;
}

void Canvas::OnEnable() {
  Enabled().push_back(this);
  UI::Init();
}
void Canvas::OnDisable() { std::erase(Enabled(), this); }

std::vector<Canvas*> Canvas::SortedCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Enabled())
    if (c->gameObject().activeInHierarchy() && c->sortsOnItsOwn()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Equal orders fall back to instanceId, because the list itself is in enabling order.
    return a->instanceId() < b->instanceId();
  });
  return out;
}

Canvas* Canvas::SortingCanvasOf(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->parentObject())
    for (const auto& c : g->components())
      if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && cv->sortsOnItsOwn()) return cv;
  return nullptr;
}

}  // namespace engine
