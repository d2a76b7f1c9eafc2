#pragma once
// Templates: what the game copies, such as a note arrow or a menu row. A Prefab is a function
// that builds the object tree under a fresh root; Instantiate runs it and only then wakes the
// new components, so every field a builder wires is set before Awake.
#include <functional>
#include <string>

#include "engine/scene/game_object.h"

namespace engine {

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return bool(build); }
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Transform* parent = nullptr);

}  // namespace engine
