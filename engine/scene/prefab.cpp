/*
 * Runs a template's builder on a fresh, already positioned root inside a World batch; when the
 * builder throws a std::exception, the error is logged and the partly built object is still
 * returned.
 */
#include "engine/scene/prefab.h"

#include "engine/platform/log.h"
#include "engine/scene/world.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Instantiate(prefab, Vector3{}, parent);
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Transform* parent) {
  World& w = World::Get();
  w.BeginBatch();
  GameObject* go = GameObject::Create(prefab.name, parent);
  go->transform().SetPosition(position);
  if (prefab.build) {
    try {
      prefab.build(*go);
    } catch (const std::exception& e) {
      Log::Error("Template \"" + prefab.name + "\" failed to build: " + e.what());
    }
  }
  w.EndBatch();
  return go;
}

}  // namespace engine
