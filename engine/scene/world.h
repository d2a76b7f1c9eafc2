#pragma once
// The engine's registry of live objects: creation order, the pending-start list, the destroy
// queue and construction batches. Only engine code uses it.
#include <cstdint>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/time/routine_scheduler.h"

namespace engine {

class World {
 public:
  static World& Get();

  // While a batch is open (a scene or template being built), new components wait; closing the
  // outermost batch wakes them all in creation order.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  bool inBatch() const { return batchDepth_ > 0; }
  Scene* buildTarget() const { return buildTarget_; }
  void SetBuildTarget(Scene* s) { buildTarget_ = s; }

  void Register(Component* c);
  // Brings every component below `root` in line with its active/enabled state.
  void Refresh(GameObject& root);
  void RefreshComponent(Component& c);

  void RequestDestroy(Object* o, float delay);
  // Removes everything asked for; the frame function calls this near the end of the frame.
  void FlushDestroyed();
  // Removes an object tree now (scene unload).
  void DestroyImmediate(GameObject* go);
  // Removes every root of a scene now: all hear OnDisable/OnDestroy before any is freed.
  void DestroyAllRoots(std::vector<std::unique_ptr<GameObject>>& roots);

  // Frame steps driven by the frame function.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedUpdates();

  // Per-component bits kept beside the component list, so the frame's passes skip what has
  // nothing to do without touching the component itself.
  static constexpr std::uint8_t kLive = 1, kStarted = 2, kNoUpdate = 4, kNoLateUpdate = 8, kNoFixedUpdate = 16;
  void SyncFlags(Component& c);
  // Called by Component's empty default hooks: that hook is never called again.
  void MarkHookUnused(Component& c, std::uint8_t bit);

  RoutineScheduler& routines() { return routines_; }
  const std::vector<Component*>& components() const { return components_; }
  std::uint64_t NextId() { return ++lastId_; }
  void Reset();

  // Runs a component call, logging an exception instead of letting it end the frame.
  template <class F> static void Guard(Component& c, const char* what, F&& f);

 private:
  void Wake(Component& c);
  void RemoveTree(GameObject* go);
  void UnlistTree(GameObject& root);
  void TeardownTree(GameObject& go);
  void Compact();

  int batchDepth_ = 0;
  Scene* buildTarget_ = nullptr;
  std::vector<Component*> pendingWake_;
  std::vector<Component*> components_;
  std::vector<std::uint8_t> flags_;
  // How many listed components may still want each hook: a pass with none is skipped.
  std::size_t wantUpdate_ = 0, wantLate_ = 0, wantFixed_ = 0;
  void Unwant(std::uint8_t flags);
  std::vector<Component*> pendingStart_;
  struct Doomed { Ref<Object> object; double at; };
  std::vector<Doomed> doomed_;
  RoutineScheduler routines_;
  std::uint64_t lastId_ = 0;
  bool needsCompact_ = false;
};

void LogComponentError(Component& c, const char* what, const char* message);

template <class F> void World::Guard(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogComponentError(c, what, e.what());
  } catch (...) {
    LogComponentError(c, what, "unknown exception");
  }
}

}  // namespace engine
