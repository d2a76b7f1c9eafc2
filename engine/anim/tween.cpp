/*
 * Keeps one list of running tweens and moves them on step by step. The Move functions and Value
 * each fill a Record and give it to Add, which numbers it and appends it; AdvanceAll adds the time
 * step, works out the linear value and writes it to a transform or passes it to a callback.
 * Cancelling only sets `done`: records leave the list at the end of AdvanceAll and nowhere else,
 * so its indices hold while callbacks add or cancel tweens. Nothing here locks, so all calls
 * belong on one thread.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace engine {
namespace {

enum class Kind { WorldX, WorldY, LocalX, LocalY, Value };

struct Record {
  std::uint64_t id = 0;
  Kind kind = Kind::Value;
  Ref<Object> owner;          // ends the tween when removed
  bool owned = false;         // false: a Value tween that runs to its end regardless
  Ref<GameObject> object;     // moved object (move tweens)
  float from = 0, to = 0, duration = 0;
  double elapsed = 0;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
  bool done = false;
};

struct State {
  std::vector<Record> list;
  // Add raises this before use, so the first id is 1 and 0 stays free for the empty handle.
  std::uint64_t nextId = 0;
};
State& S() {
  static State s;
  return s;
}

float Read(const Transform& t, Kind k) {
  switch (k) {
    case Kind::WorldX: return t.position().x;
    case Kind::WorldY: return t.position().y;
    case Kind::LocalX: return t.localPosition().x;
    case Kind::LocalY: return t.localPosition().y;
    case Kind::Value: break;
  }
  return 0;
}

// Takes the position as it is now and replaces one axis, so an x and a y tween can run on one
// object without undoing each other.
void Write(Transform& t, Kind k, float v) {
  switch (k) {
    case Kind::WorldX: { Vector3 p = t.position(); p.x = v; t.SetPosition(p); break; }
    case Kind::WorldY: { Vector3 p = t.position(); p.y = v; t.SetPosition(p); break; }
    case Kind::LocalX: { Vector3 p = t.localPosition(); p.x = v; t.SetLocalPosition(p); break; }
    case Kind::LocalY: { Vector3 p = t.localPosition(); p.y = v; t.SetLocalPosition(p); break; }
    case Kind::Value: break;
  }
}

// A ref with no object counts as gone, so callers test `owned` first; otherwise a Value tween made
// without an owner would end at once.
bool Gone(const Ref<Object>& r) {
  Object* o = r.Get();
  return !o || o->destroyRequested();
}

TweenHandle Add(Record r) {
  Animation::Init();
  r.id = ++S().nextId;
  S().list.push_back(std::move(r));
  return TweenHandle{S().list.back().id};
}

TweenHandle Move(GameObject* object, Kind kind, float target, float duration, std::function<void()> onComplete) {
  if (!object) {
    Log::Error("Tween: no object to move");
    return {};
  }
  Record r;
  r.kind = kind;
  r.owner = Ref<Object>(object);
  r.owned = true;
  r.object = Ref<GameObject>(object);
  r.from = Read(object->transform(), kind);
  r.to = target;
  r.duration = duration;
  r.onComplete = std::move(onComplete);
  return Add(std::move(r));
}

}  // namespace

TweenHandle Tween::MoveY(GameObject* o, float y, float d, std::function<void()> c) { return Move(o, Kind::WorldY, y, d, std::move(c)); }
TweenHandle Tween::MoveX(GameObject* o, float x, float d, std::function<void()> c) { return Move(o, Kind::WorldX, x, d, std::move(c)); }
TweenHandle Tween::MoveLocalY(GameObject* o, float y, float d, std::function<void()> c) { return Move(o, Kind::LocalY, y, d, std::move(c)); }
TweenHandle Tween::MoveLocalX(GameObject* o, float x, float d, std::function<void()> c) { return Move(o, Kind::LocalX, x, d, std::move(c)); }

TweenHandle Tween::Value(Object* owner, float from, float to, float duration, std::function<void(float)> onUpdate,
                         std::function<void()> onComplete) {
  Record r;
  r.kind = Kind::Value;
  r.owner = Ref<Object>(owner);
  r.owned = owner != nullptr;
  r.from = from;
  r.to = to;
  r.duration = duration;
  r.onUpdate = std::move(onUpdate);
  r.onComplete = std::move(onComplete);
  return Add(std::move(r));
}

bool Tween::IsRunning(TweenHandle h) {
  for (const auto& r : S().list)
    if (r.id == h.id) return !r.done && !(r.owned && Gone(r.owner));
  return false;
}

void Tween::Cancel(TweenHandle h) {
  for (auto& r : S().list)
    if (r.id == h.id) r.done = true;
}

void Tween::CancelAll(GameObject* object) {
  if (!object) return;
  for (auto& r : S().list)
    if (r.object.Get() == object || r.owner.Get() == object) r.done = true;
}

void Tween::CancelAll() {
  for (auto& r : S().list) r.done = true;
}

int Tween::count() {
  int n = 0;
  for (const auto& r : S().list)
    if (!r.done && !(r.owned && Gone(r.owner))) ++n;
  return n;
}

void Tween::AdvanceAll(float deltaTime) {
  auto& list = S().list;
  // Tweens made by a callback during this pass start at the next step.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (list[i].done) continue;
    if (list[i].owned && Gone(list[i].owner)) { list[i].done = true; continue; }
    list[i].elapsed += deltaTime;
    // Good only until a callback runs: a tween made there can make the list reallocate, so the
    // lines after the calls use list[i].
    const Record& r = list[i];
    // The allowance forgives rounding in the summed steps: 0.9999995 of 1 second counts as the
    // end. The duration test also keeps a 0 out of the division below.
    const bool finished = r.duration <= 0 || r.elapsed >= double(r.duration) - 1e-6;
    const float u = finished ? 1.f : float(r.elapsed / double(r.duration));
    // From 10 to 20 over 2 seconds, 0.5 elapsed gives u = 0.25 and v = 12.5; the last step takes
    // `to` itself, free of rounding.
    const float v = finished ? r.to : r.from + (r.to - r.from) * u;
    try {
      if (r.kind == Kind::Value) {
        if (r.onUpdate) {
          auto fn = r.onUpdate;  // the list may grow during the call
          fn(v);
        }
      } else if (GameObject* g = r.object.Get()) {
        Write(g->transform(), r.kind, v);
      }
      if (finished) {
        // Set before onComplete, so IsRunning and count already leave this tween out during that
        // call.
        list[i].done = true;
        if (list[i].onComplete) {
          auto fn = std::move(list[i].onComplete);
          fn();
        }
      }
    } catch (const std::exception& e) {
      list[i].done = true;
      Log::Error(std::string("Exception in a tween callback: ") + e.what());
    }
  }
  // Keeps the order of the rest, which decides who writes last on a shared axis.
  std::erase_if(list, [](const Record& r) { return r.done; });
}

}  // namespace engine
