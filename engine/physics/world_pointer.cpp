/*
 * Turns the left mouse button into down, drag and up calls on scene objects, one press at a time.
 * Step first deals with an object already held; only when there is none does it look for a new
 * press, asking the UI before Pick searches the live colliders. The held object stays in the
 * shared state between frames, which is how a drag goes on outside its area.
 */
#include "engine/physics/world_pointer.h"

#include <climits>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

struct State {
  Ref<GameObject> pressed;
  std::int64_t lastFrame = -1;
};
State& S() {
  static State s;
  return s;
}

// Expires when the engine drops the subscription whose lambda holds the token, which lets Init
// subscribe again.
std::weak_ptr<int>& SystemToken() {
  static std::weak_ptr<int> token;
  return token;
}

enum class Call { Down, Drag, Up };

void Tell(GameObject* go, Call call) {
  if (!go) return;
  ComponentCalls::EachLive(*go, [call](Component& c) {
    switch (call) {
      case Call::Down: ComponentCalls::MouseDown(c); break;
      case Call::Drag: ComponentCalls::MouseDrag(c); break;
      case Call::Up: ComponentCalls::MouseUp(c); break;
    }
  });
}

// Whether the pressed object still has a live hit area.
bool StillPickable(GameObject* go) {
  if (!go || !go->activeInHierarchy() || go->destroyRequestedInHierarchy()) return false;
  for (Collider2D* c : go->GetComponents<Collider2D>())
    if (c->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

void WorldPointer::Init() {
  if (!SystemToken().expired() || !Engine::initialized()) return;
  auto token = std::make_shared<int>(0);
  SystemToken() = token;
  S() = State{};
  Engine::Subscribe(FrameSlot::WorldPointer, [token] { WorldPointer::Step(); });
}

Vector3 WorldPointer::ToWorld(Vector2 windowPoint, const Camera* camera) {
  if (!camera) camera = Camera::main();
  // Without any camera the window coordinates come back unconverted.
  if (!camera) return {windowPoint.x, windowPoint.y, 0};
  Vector3 w = camera->ScreenToWorldPoint({windowPoint.x, windowPoint.y, 0});
  w.z = 0;
  return w;
}

Vector3 WorldPointer::MouseWorldPosition(const Camera* camera) { return ToWorld(Input::mousePosition(), camera); }

bool WorldPointer::IsOverUI(Vector2 windowPoint) { return EventSystem::current().RaycastTop(windowPoint) != nullptr; }

GameObject* WorldPointer::Pick(Vector2 windowPoint, const Camera* camera) {
  if (!camera) camera = Camera::main();
  if (!camera) return nullptr;
  const Vector3 w = camera->ScreenToWorldPoint({windowPoint.x, windowPoint.y, 0});
  const Vector2 p{w.x, w.y};
  GameObject* best = nullptr;
  // Drawing rank: (drawn at all, sorting order, renderer's creation), then the collider's.
  std::tuple<int, int, std::uint64_t, std::uint64_t> bestRank{};
  for (Collider2D* c : Physics2D::colliders()) {
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
    GameObject& go = c->gameObject();
    if (go.destroyRequestedInHierarchy()) continue;
    const int layer = go.layer;
    // Layers outside 0 to 31 have no bit in the mask, so they are not filtered; shifting by such a
    // number would be undefined.
    if (layer >= 0 && layer < 32 && !(camera->cullingMask & (1 << layer))) continue;
    if (!c->bounds().Contains(p)) continue;
    const SpriteRenderer* r = go.GetComponent<SpriteRenderer>();
    const bool drawn = r && r->isActiveAndEnabled();
    // Alpha is sampled only inside the sprite's own bounds. A point in the collider but beyond the
    // sprite still counts as a hit.
    if (c->alphaHitMinimum > 0 && drawn && r->sprite && r->bounds().Contains(p) && r->AlphaAt(p) < c->alphaHitMinimum)
      continue;
    // Tuples compare from left to right: a drawn object at sorting order -5 beats an undrawn one,
    // because 1 against 0 decides first. The collider's serial settles ties, such as two colliders
    // on one object.
    const std::tuple<int, int, std::uint64_t, std::uint64_t> rank{drawn ? 1 : 0, drawn ? r->sortingOrder : INT_MIN,
                                                                  drawn ? r->creationOrder() : 0, c->creationOrder()};
    // The test for no best yet is needed: an undrawn collider ranks (0, INT_MIN, ...), below the
    // all-zero starting rank, and could otherwise never be picked.
    if (!best || rank > bestRank) {
      best = &go;
      bestRank = rank;
    }
  }
  return best;
}

GameObject* WorldPointer::pressed() { return S().pressed.Get(); }

void WorldPointer::Step() {
  State& s = S();
  // A frame number that went back means a new engine run: nothing is held any more.
  if (Time::frameCount() <= s.lastFrame) s = State{};
  s.lastFrame = Time::frameCount();

  if (GameObject* held = s.pressed.Get()) {
    if (!StillPickable(held)) {
      s.pressed = nullptr;
      Tell(held, Call::Up);
      return;
    }
    // The up test ends the hold even if the button reads as held, as after a release and a new
    // press within one frame.
    if (Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
      Tell(held, Call::Drag);
      return;
    }
    // Cleared before the call, so pressed() is already null inside the OnMouseUp handlers.
    s.pressed = nullptr;
    Tell(held, Call::Up);
    return;
  }
  if (!Input::GetMouseButtonDown(0) || !Input::touches().empty()) return;
  const Vector2 mp = Input::mousePosition();
  if (IsOverUI(mp)) return;
  GameObject* hit = Pick(mp);
  if (!hit) return;
  // Set before the call, so pressed() names this object inside its OnMouseDown handlers.
  s.pressed = hit;
  Tell(hit, Call::Down);
  // Down and up in the same frame (a quick click): the press ends at once.
  if (s.pressed.Get() == hit && Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0)) {
    s.pressed = nullptr;
    Tell(hit, Call::Up);
  }
}

}  // namespace engine
