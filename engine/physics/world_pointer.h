#pragma once
// WorldPointer: the mouse on scene objects, as the UI's event system is the mouse on UI
// elements. An object with a 2D hit area (an enabled Collider2D on an active object) is picked
// through the main camera:
//   - OnMouseDown: the left button went down over its area;
//   - OnMouseDrag: once a frame after that while the button is held, wherever the pointer is
//     (the object being dragged follows the pointer even off its own area);
//   - OnMouseUp: the button went up (or the picked object's collider went away).
// Every live component of the collider's object hears the call.
//
// Where areas overlap, the object drawn on top takes the press: the one whose SpriteRenderer
// draws last (higher sortingOrder, then later creation, as the renderer draws); an area without
// a renderer lies below every drawn one. A collider with an alphaHitMinimum leaves out the
// see-through pixels of its sprite. Objects on a layer the camera does not draw cannot be
// picked. A press over a UI element (a raycast target on any canvas: a panel, a dropdown's open
// list, the file browser) never reaches the world, so panels lying over the scene keep their
// clicks.
//
// It runs in the first step of the frame at its own slot ([world pointer]), right after the UI's
// pointer events, so components see the calls before their Update.
#include "engine/base/math.h"
#include "engine/scene/game_object.h"

namespace engine {

class Camera;

class WorldPointer {
 public:
  // Adds the system to the frame (colliders call it when they are switched on; a new engine
  // run adds it again).
  static void Init();
  // One pass (the frame runs it; tests may too).
  static void Step();

  // The topmost object with a hit area under a window point, through `camera` (the main camera
  // when null); nullptr over nothing. UI lying over the point is not considered here.
  static GameObject* Pick(Vector2 windowPoint, const Camera* camera = nullptr);
  // A window point in the world, through `camera` (the main camera when null), at z = 0.
  static Vector3 ToWorld(Vector2 windowPoint, const Camera* camera = nullptr);
  // The mouse's world position, at z = 0.
  static Vector3 MouseWorldPosition(const Camera* camera = nullptr);
  // True when the window point lies over a UI element that takes pointers.
  static bool IsOverUI(Vector2 windowPoint);

  // The object that took the press being held, or nullptr.
  static GameObject* pressed();
};

}  // namespace engine
