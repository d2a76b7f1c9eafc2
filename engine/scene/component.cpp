/*
 * Passes a component's own requests on to its object and to the World singleton, and gives engine
 * code a guarded way into the protected hooks. Renaming goes to the object, so its components
 * share one name. Switching on or off, unused hooks and routines go through World, which must be
 * reachable whenever these methods run.
 */
#include "engine/scene/component.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

const std::string& Component::name() const { return gameObject_->name(); }
void Component::SetName(std::string n) { gameObject_->SetName(std::move(n)); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the refresh, since World is handed only the component and reads its state from
  // there.
  enabled_ = enabled;
  World::Get().RefreshComponent(*this);
}

// Runs only where a subclass has no override; an override that called this base would mark its own
// hook unused.
void Component::Update() { World::Get().MarkHookUnused(*this, World::kNoUpdate); }
void Component::LateUpdate() { World::Get().MarkHookUnused(*this, World::kNoLateUpdate); }
void Component::FixedUpdate() { World::Get().MarkHookUnused(*this, World::kNoFixedUpdate); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // The component's own enabled flag is not checked, so a disabled one on an active object can
  // still start routines.
  if (!gameObject_->activeInHierarchy() || destroyRequested()) {
    Log::Error("A routine couldn't be started because the object \"" + gameObject_->name() + "\" is inactive");
    return {};
  }
  return World::Get().routines().Start(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) { World::Get().routines().Stop(handle); }
void Component::StopAllRoutines() {
  if (routineCount_ > 0) World::Get().routines().StopAll(this);
}

void ComponentCalls::EachLive(GameObject& go, const std::function<void(Component&)>& call) {
  // Collected first because a call may change the object's component list mid-loop. With A, B and
  // C, if A disables B, B is skipped and C is still called; components added meanwhile wait for
  // the next pass.
  std::vector<Ref<Component>> comps;
  for (const auto& c : go.components()) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get(); c && IsLive(*c)) call(*c);
}

#define GUARDED(hook, ...) World::Guard(c, #hook, [&] { c.hook(__VA_ARGS__); })
void ComponentCalls::PointerEnter(Component& c, PointerEventData& e) { GUARDED(OnPointerEnter, e); }
void ComponentCalls::PointerExit(Component& c, PointerEventData& e) { GUARDED(OnPointerExit, e); }
void ComponentCalls::PointerDown(Component& c, PointerEventData& e) { GUARDED(OnPointerDown, e); }
void ComponentCalls::PointerUp(Component& c, PointerEventData& e) { GUARDED(OnPointerUp, e); }
void ComponentCalls::PointerClick(Component& c, PointerEventData& e) { GUARDED(OnPointerClick, e); }
void ComponentCalls::MouseDown(Component& c) { GUARDED(OnMouseDown); }
void ComponentCalls::MouseDrag(Component& c) { GUARDED(OnMouseDrag); }
void ComponentCalls::MouseUp(Component& c) { GUARDED(OnMouseUp); }
void ComponentCalls::TriggerEnter(Component& c, Collider2D& o) { GUARDED(OnTriggerEnter2D, o); }
void ComponentCalls::TriggerStay(Component& c, Collider2D& o) { GUARDED(OnTriggerStay2D, o); }
void ComponentCalls::TriggerExit(Component& c, Collider2D& o) { GUARDED(OnTriggerExit2D, o); }
#undef GUARDED
bool ComponentCalls::Message(Component& c, std::string_view name) {
  // Stays false if OnMessage throws, because the assignment is then never reached.
  bool handled = false;
  World::Guard(c, "OnMessage", [&] { handled = c.OnMessage(name); });
  return handled;
}

}  // namespace engine
