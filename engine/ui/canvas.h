#pragma once
// Canvas: the root of a tree of UI elements, drawn over the world.
//
// A canvas spans the reference canvas of 1280 by 720 units, scaled uniformly to the window and
// centred (letterboxing, see CanvasMapping). Canvases draw in order of sortingOrder, then
// creation; within a canvas, parents draw before their children and children in sibling order.
// Pointer events find the topmost element the same way, backwards.
//
// A canvas below another canvas is part of it unless it sets overrideSorting, in which case it
// sorts on its own (a dropdown's open list does that to cover everything). Enabling a canvas
// starts the UI (UI::Init), so a scene needs nothing else.
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;

  // True for a canvas with no canvas above it.
  bool isRootCanvas() const;
  // Canvases that sort on their own (roots, and nested ones with overrideSorting), enabled
  // and active, in drawing order (lowest first).
  static std::vector<Canvas*> SortedCanvases();
  // The nearest canvas at or above `go` that sorts on its own (nullptr when none).
  static Canvas* SortingCanvasOf(const GameObject& go);
  // Whether this canvas sorts on its own.
  bool sortsOnItsOwn() const { return overrideSorting || isRootCanvas(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Fades and blocks a whole subtree: its alpha multiplies every colour below; with
// blocksRaycasts off nothing below is hit by pointers; with interactable off the controls
// below ignore pointers.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Limits what its children draw, and where pointers hit them, to its own rectangle (a list
// that scrolls inside a viewport).
class RectMask2D : public Component {};

}  // namespace engine
