/*
 * Takes components through their lives, from Awake and Start over the frame passes to OnDestroy,
 * using one list in creation order. A parallel array of flag bytes tells the passes whom to call,
 * and each component's order_ is its index into both. Removal only empties a slot; FlushDestroyed
 * closes the gaps at its end, so indices hold still while a pass walks the list. State changes are
 * written before the hook they lead to, because hooks may call back into this code.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace engine {

World& World::Get() {
  static World w;
  return w;
}

const std::vector<Component*>& detail::AllComponents() { return World::Get().components(); }

void LogComponentError(Component& c, const char* what, const char* message) {
  std::string line = "Exception in ";
  line += what;
  line += " of ";
  // The dynamic type's name, spelled the compiler's way, so it may look mangled in the log.
  line += typeid(c).name();
  line += " on \"";
  line += c.gameObject().name();
  line += "\": ";
  line += message;
  Log::Error(line);
}

void World::Register(Component* c) {
  c->order_ = std::uint32_t(components_.size());
  components_.push_back(c);
  flags_.push_back(0);
  // A newcomer counts as wanting all three hooks until MarkHookUnused or Unwant takes it off the
  // count.
  ++wantUpdate_;
  ++wantLate_;
  ++wantFixed_;
  if (inBatch()) pendingWake_.push_back(c);
  else RefreshComponent(*c);
}

void World::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Waking may build more templates (a component instantiating in Awake): loop until settled.
  while (!pendingWake_.empty()) {
    // Taken out first, so whatever the hooks register lands in an empty pendingWake_ and gets the
    // next round.
    auto wake = std::move(pendingWake_);
    pendingWake_.clear();
    for (Component* c : wake)
      if (c) RefreshComponent(*c);
  }
}

void World::RefreshComponent(Component& c) {
  if (inBatch()) return;  // woken when the batch closes
  GameObject& go = *c.gameObject_;
  // The transform gets no hooks: it never turns live, so the frame passes skip it too.
  if (&c == &go.transform()) return;
  if (!go.activeInHierarchy_) {
    if (c.live_) {
      // Cleared before the hook, so a refresh made from inside OnDisable does not call it again.
      c.live_ = false; SyncFlags(c);
      Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Routines stop when the object goes off. Disabling just the component, further down, leaves
    // them running.
    if (c.routineCount_ > 0) routines_.StopAll(&c);
    return;
  }
  // Awake needs only an active object: a disabled component gets it too, but no OnEnable or Start
  // yet.
  if (!c.awoken_) {
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
    if (!go.activeInHierarchy_) return;  // Awake switched its own object off
  }
  // Read after Awake, so a component that disables itself there never hears OnEnable.
  bool shouldLive = c.enabled_;
  if (shouldLive && !c.live_) {
    c.live_ = true; SyncFlags(c);
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    // startQueued_ keeps a component that is toggled off and on before RunStarts from being queued
    // twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.push_back(&c);
    }
  } else if (!shouldLive && c.live_) {
    c.live_ = false; SyncFlags(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::Refresh(GameObject& root) {
  if (inBatch()) {
    // Remember the components so that closing the batch settles them.
    for (auto& c : root.components_) pendingWake_.push_back(c.get());
    for (auto& ch : root.children_) Refresh(*ch);
    return;
  }
  // Snapshot: hooks may add components or children while we walk.
  std::vector<Component*> comps;
  for (auto& c : root.components_) comps.push_back(c.get());
  std::vector<GameObject*> kids;
  for (auto& ch : root.children_) kids.push_back(ch.get());
  // Any hook may destroy this object; the walk ends once the reference no longer finds it.
  Ref<GameObject> self(&root);
  for (Component* c : comps) {
    if (!self) return;
    RefreshComponent(*c);
  }
  for (GameObject* k : kids)
    if (self) Refresh(*k);
}

void World::SyncFlags(Component& c) {
  // Acts only if the slot still holds this component; after unlisting, order_ is stale and may
  // point at another's flags.
  if (c.order_ >= components_.size() || components_[c.order_] != &c) return;
  std::uint8_t& f = flags_[c.order_];
  f = std::uint8_t((f & ~(kLive | kStarted)) | (c.live_ ? kLive : 0) | (c.started_ ? kStarted : 0));
}

void World::MarkHookUnused(Component& c, std::uint8_t bit) {
  if (c.order_ >= components_.size() || components_[c.order_] != &c) return;
  std::uint8_t& f = flags_[c.order_];
  // The first report alone lowers the count; a second would take it down for some other component.
  if (f & bit) return;
  f |= bit;
  if (bit == kNoUpdate) --wantUpdate_;
  else if (bit == kNoLateUpdate) --wantLate_;
  else if (bit == kNoFixedUpdate) --wantFixed_;
}

// Takes a removed component off the counts it is still in. With flags of kNoUpdate alone,
// wantUpdate_ was lowered earlier, so just the late and fixed counts drop.
void World::Unwant(std::uint8_t f) {
  if (!(f & kNoUpdate)) --wantUpdate_;
  if (!(f & kNoLateUpdate)) --wantLate_;
  if (!(f & kNoFixedUpdate)) --wantFixed_;
}

void World::RunStarts() {
  // Components queued by a Start hook go into the emptied list and wait for the next call.
  auto starting = std::move(pendingStart_);
  pendingStart_.clear();
  for (Component* c : starting) {
    if (!c) continue;
    // Cleared even when Start is skipped below, or RefreshComponent could never queue the
    // component again.
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;  // switched off before it started: starts when back on
    c->started_ = true;
    SyncFlags(*c);
    Guard(*c, "Start", [&] { c->Start(); });
  }
}

namespace {
// The first index from `i` on whose component may be live: components of objects that are
// switched off (a hidden page of an editor, a pooled note) lie in runs, skipped eight at a time.
std::size_t SkipAsleep(const std::vector<std::uint8_t>& flags, std::size_t i, std::size_t n) {
  // The live bit repeated in all eight bytes, so one test covers eight components in either byte
  // order. If only index 12 of 16 is live, the first group is skipped, the second stops the loop
  // at 8, and the byte loop walks on to 12.
  constexpr std::uint64_t kAnyLive = 0x0101010101010101ull * World::kLive;
  while (i + 8 <= n) {
    std::uint64_t eight;
    // Copied because the byte array need not be aligned for a 64-bit read.
    std::memcpy(&eight, flags.data() + i, sizeof eight);
    if (eight & kAnyLive) break;
    i += 8;
  }
  while (i < n && !(flags[i] & World::kLive)) ++i;
  return i;
}
}  // namespace

void World::RunUpdates() {
  if (wantUpdate_ == 0) return;
  // Index loop: components added during Update are appended and wait for their Start.
  const std::size_t n = components_.size();
  for (std::size_t i = SkipAsleep(flags_, 0, n); i < n; i = SkipAsleep(flags_, i + 1, n)) {
    // Flags are read afresh at each step, so a component switched off earlier in this pass is not
    // called. An emptied slot has no live bit, so the null pointer is never used.
    if ((flags_[i] & (kLive | kStarted | kNoUpdate)) != (kLive | kStarted)) continue;
    // Held by value: Update may register components and so reallocate the list.
    Component* c = components_[i];
    Guard(*c, "Update", [c] { c->Update(); });
  }
}

void World::RunLateUpdates() {
  if (wantLate_ == 0) return;
  const std::size_t n = components_.size();
  for (std::size_t i = SkipAsleep(flags_, 0, n); i < n; i = SkipAsleep(flags_, i + 1, n)) {
    if ((flags_[i] & (kLive | kStarted | kNoLateUpdate)) != (kLive | kStarted)) continue;
    Component* c = components_[i];
    Guard(*c, "LateUpdate", [c] { c->LateUpdate(); });
  }
}

void World::RunFixedUpdates() {
  if (wantFixed_ == 0) return;
  const std::size_t n = components_.size();
  for (std::size_t i = SkipAsleep(flags_, 0, n); i < n; i = SkipAsleep(flags_, i + 1, n)) {
    if ((flags_[i] & (kLive | kStarted | kNoFixedUpdate)) != (kLive | kStarted)) continue;
    Component* c = components_[i];
    Guard(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
  }
}

void World::RequestDestroy(Object* o, float delay) {
  if (!o) return;
  // Marked at once when there is no delay, otherwise when it falls due; removal waits for
  // FlushDestroyed either way.
  if (delay <= 0) o->destroyRequested_ = true;
  doomed_.push_back({Ref<Object>(o), Time::time() + std::max(0.f, delay)});
}

// Runs the farewell hooks and frees nothing. Within one object every OnDisable comes before the
// first OnDestroy, and a parent is done before its children.
void World::TeardownTree(GameObject& go) {
  for (auto& c : go.components_) {
    Component& comp = *c;
    if (&comp == go.transform_) continue;
    if (comp.live_) {
      comp.live_ = false; SyncFlags(comp);
      Guard(comp, "OnDisable", [&] { comp.OnDisable(); });
    }
  }
  for (auto& c : go.components_) {
    Component& comp = *c;
    if (&comp == go.transform_) continue;
    if (comp.routineCount_ > 0) routines_.StopAll(&comp);
    // A component that never had Awake gets no OnDestroy.
    if (comp.awoken_) {
      comp.awoken_ = false;  // OnDestroy once
      Guard(comp, "OnDestroy", [&] { comp.OnDestroy(); });
    }
  }
  for (auto& ch : go.children_) TeardownTree(*ch);
}

void World::RemoveTree(GameObject* go) {
  // Must come before the destructors, since the registry holds raw pointers into the tree.
  UnlistTree(*go);
  // Release ownership: the tree's destructors run here.
  std::unique_ptr<GameObject> owned;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == go) { owned = std::move(*it); v.erase(it); return true; }
    return false;
  };
  if (go->parent_) take(go->parent_->children_);
  else if (go->scene_) take(go->scene_->roots_);
  owned.reset();
}

void World::DestroyAllRoots(std::vector<std::unique_ptr<GameObject>>& roots) {
  // Walked from a copy, as a hook may add roots and reallocate the vector.
  std::vector<GameObject*> list;
  for (auto& r : roots) list.push_back(r.get());
  for (GameObject* r : list) TeardownTree(*r);
  for (auto& r : roots) UnlistTree(*r);
  // Moved out first, so the scene's list is already empty while destructors run.
  auto doomed = std::move(roots);
  roots.clear();
  doomed.clear();
}

void World::UnlistTree(GameObject& root) {
  GameObject* go = &root;
  std::unordered_set<Component*> gone;
  struct Walk {
    static void Run(GameObject& g, std::unordered_set<Component*>& out) {
      for (auto& c : g.components_) out.insert(c.get());
      for (auto& ch : g.children_) Run(*ch, out);
    }
  };
  Walk::Run(*go, gone);
  for (Component* c : gone) {
    if (c->order_ < components_.size() && components_[c->order_] == c) {
      // Emptied, not erased: erasing would shift every later component away from its order_.
      components_[c->order_] = nullptr;
      Unwant(flags_[c->order_]);
      // No live bit and all hooks marked unused: passes skip the slot, and another Unwant on it
      // would change nothing.
      flags_[c->order_] = kNoUpdate | kNoLateUpdate | kNoFixedUpdate;
    }
  }
  auto drop = [&](std::vector<Component*>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](Component* c) { return gone.count(c) > 0; }), v.end());
  };
  drop(pendingStart_);
  drop(pendingWake_);
  needsCompact_ = true;
}

void World::DestroyImmediate(GameObject* go) {
  TeardownTree(*go);
  RemoveTree(go);
}

void World::FlushDestroyed() {
  const double now = Time::time();
  // Hooks may ask for more destruction, which gets further rounds; after 64 the rest stays queued
  // for the next flush.
  for (int guard = 0; guard < 64 && !doomed_.empty(); ++guard) {
    std::vector<Doomed> due, later;
    for (auto& d : doomed_) {
      if (!d.object) continue;
      (d.at <= now ? due : later).push_back(std::move(d));
    }
    doomed_ = std::move(later);
    if (due.empty()) break;
    // All are marked before the first is removed, so hooks see the whole group as going.
    for (auto& d : due)
      if (Object* o = d.object.Get()) o->destroyRequested_ = true;
    for (auto& d : due) {
      Object* o = d.object.Get();
      if (!o) continue;  // went with a parent destroyed just before
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyImmediate(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject& owner = c->gameObject();
        if (c == &owner.transform()) { Log::Error("A Transform cannot be destroyed on its own; destroy its object"); continue; }
        // A single component takes the same steps as a tree: hooks, routines, registry, and last
        // its owner's list.
        if (c->live_) { c->live_ = false; SyncFlags(*c); Guard(*c, "OnDisable", [&] { c->OnDisable(); }); }
        if (c->routineCount_ > 0) routines_.StopAll(c);
        if (c->awoken_) { c->awoken_ = false; Guard(*c, "OnDestroy", [&] { c->OnDestroy(); }); }
        if (c->order_ < components_.size() && components_[c->order_] == c) {
          components_[c->order_] = nullptr;
          Unwant(flags_[c->order_]);
          flags_[c->order_] = kNoUpdate | kNoLateUpdate | kNoFixedUpdate;
        }
        std::erase(pendingStart_, c);
        std::erase(pendingWake_, c);
        needsCompact_ = true;
        auto& v = owner.components_;
        for (auto it = v.begin(); it != v.end(); ++it)
          if (it->get() == c) { v.erase(it); break; }
      }
    }
  }
  Compact();
}

// Slides the survivors down in creation order: slots A, null, C become A, C, and C's order_ goes
// from 2 to 1. It must not run during a pass, whose index would then skip components.
void World::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::size_t w = 0;
  for (std::size_t r = 0; r < components_.size(); ++r) {
    if (Component* c = components_[r]) {
      c->order_ = std::uint32_t(w);
      flags_[w] = flags_[r];
      components_[w++] = c;
    }
  }
  components_.resize(w);
  flags_.resize(w);
}

// The component list, flags and counts stay, as do the ids: lastId_ runs on, so none is given
// twice.
void World::Reset() {
  routines_.Clear();
  doomed_.clear();
  pendingStart_.clear();
  pendingWake_.clear();
  batchDepth_ = 0;
  buildTarget_ = nullptr;
}

void Destroy(Object* object, float delaySeconds) { World::Get().RequestDestroy(object, delaySeconds); }

}  // namespace engine
