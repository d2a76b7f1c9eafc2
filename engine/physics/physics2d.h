#pragma once
// Trigger contacts between 2D colliders, computed once per fixed step (0.02 s), right after
// FixedUpdate.
//
// Each step, with the areas where they are now:
//   1. OnTriggerExit2D for pairs that overlapped at the last step and no longer do;
//   2. OnTriggerEnter2D for pairs that overlap now and did not before;
//   3. OnTriggerStay2D for every pair that overlaps now, new pairs included.
// Within each group pairs go in creation order of their colliders (earlier collider first,
// then the later one). For one pair, every live component of the earlier collider's object
// hears the call first (with the other collider as argument), then every live component of
// the later collider's object. Areas that only touch at an edge do not overlap.
//
// A collider that is disabled, or whose object is switched off or destroyed, ends its contacts
// at once: the other side, and those components of its own object that are still live, hear
// OnTriggerExit2D. An object for which Destroy was asked counts as gone from the next step on.
#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class Physics2D {
 public:
  // Adds the Fixed-stage system. Colliders call it themselves; Engine::Shutdown forgets it and
  // the next collider of a new engine run adds it again.
  static void Init();
  // One contact pass (the fixed step runs it; tests may too).
  static void Step();
  static bool IsTouching(const Collider2D& a, const Collider2D& b);
  static int contactCount();
  // Enabled colliders on active objects, in creation order (picking reads them).
  static const std::vector<Collider2D*>& colliders();

 private:
  friend class Collider2D;
  static void Register(Collider2D& c);
  static void Unregister(Collider2D& c, bool notify);
};

}  // namespace engine
