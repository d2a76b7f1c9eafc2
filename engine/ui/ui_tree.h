#pragma once
// Walks the UI in drawing order, for drawing and for pointer hits. Internal to engine/ui.
#include <functional>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;

struct UIVisit {
  GameObject* go = nullptr;
  Canvas* canvas = nullptr;  // the sorting canvas being walked
  RectFrame frame;
  Rect canvasRect;
  bool clipped = false;
  Rect clip;                 // canvas units, when clipped
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
  // Whether any part of the element can be seen (inside the clip).
  bool Visible() const;
};

struct UIWalker {
  // Before the children; return false to skip the object's children.
  std::function<bool(const UIVisit&)> enter;
  // After the children.
  std::function<void(const UIVisit&)> leave;
};

// Every active object of every sorting canvas, lowest canvas first, parents before children.
void WalkUI(const UIWalker& walker);

// What UI part a component is, by its type: worked out once per type, so that the walks,
// which look at every component of every UI object each frame, cast only what they use.
enum UIPartBits : unsigned {
  kUIRect = 1, kUICanvas = 2, kUIGroup = 4, kUIMask = 8, kUIGraphic = 16, kUIDrawsAfter = 32
};
unsigned UIPartsOf(const Component& c);
// The component as a Graphic, or nullptr.
Graphic* AsGraphic(Component* c);

}  // namespace engine
