/*
 * Works out world position, rotation and scale on demand by walking up the parents, with nothing
 * cached, and moves objects between owners. A point is scaled, rotated about z and then shifted at
 * each level; the inverse undoes this from the outermost parent inwards. SetParent updates the
 * owning lists, the cached active flags and, if asked, the local values. Sibling order is the
 * object's place in its parent's child list or its scene's root list.
 */
#include "engine/scene/transform.h"

#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Turns x and y and leaves z alone: (1, 0) by 90 degrees gives (0, 1).
Vector3 Rotate(Vector3 p, float degrees) {
  if (degrees == 0) return p;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
// A zero scale cannot be undone; returning 0 keeps infinities and NaN out of positions and scales.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
  // With scale 2, rotation 90 and position (3, 0), the point (1, 0) becomes (2, 0), then (0, 2),
  // then (3, 2), which the parent maps further.
  Vector3 p = Rotate(local.Scaled(localScale_), localRotation_) + localPosition_;
  Transform* up = parent();
  return up ? up->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Transform* up = parent();
  Vector3 q = up ? up->InverseTransformPoint(world) : world;
  Vector3 r = Rotate(q - localPosition_, -localRotation_);
  return {SafeDiv(r.x, localScale_.x), SafeDiv(r.y, localScale_.y), SafeDiv(r.z, localScale_.z)};
}

Vector3 Transform::position() const {
  Transform* up = parent();
  // An object's own scale and rotation do not move its origin, so only the parents' mapping
  // applies.
  return up ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  Transform* up = parent();
  localPosition_ = up ? up->InverseTransformPoint(world) : world;
}

// Multiplies axis by axis and leaves rotation out.
Vector3 Transform::lossyScale() const {
  Transform* up = parent();
  return up ? up->lossyScale().Scaled(localScale_) : localScale_;
}

float Transform::rotation() const {
  Transform* up = parent();
  return (up ? up->rotation() : 0.f) + localRotation_;
}

Transform* Transform::parent() const {
  GameObject* p = gameObject().parentObject();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& go = gameObject();
  if (newParent == parent()) return;
  // A loop of parents would make every walk up the tree endless.
  for (Transform* t = newParent; t; t = t->parent())
    if (t == this) {
      Log::Error("Cannot parent \"" + go.name() + "\" under itself or one of its children");
      return;
    }
  // These go through the old parent, so they must be read before the move.
  Vector3 worldPos = position();
  Vector3 worldScale = lossyScale();
  float worldRot = rotation();

  // Move ownership of the object from its old place to the new one.
  std::unique_ptr<GameObject> owned;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) {
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it->get() == &go) { owned = std::move(*it); v.erase(it); return; }
  };
  if (go.parent_) take(go.parent_->children_);
  else if (go.scene_) take(go.scene_->roots_);
  // The object was not in its old list; nothing has changed yet, so leaving here is harmless.
  if (!owned) return;
  if (newParent) {
    GameObject& np = newParent->gameObject();
    go.parent_ = &np;
    if (np.scene_ != go.scene_) go.SetSceneRecursive(np.scene_);
    np.children_.push_back(std::move(owned));
  } else {
    go.parent_ = nullptr;
    go.scene_->roots_.push_back(std::move(owned));
  }

  if (worldPositionStays) {
    // Solves for the local values under the new parent: world scale 4 under a parent of scale 2
    // gives local scale 2. Without worldPositionStays the local values are kept, and the object
    // shifts with its new parent.
    Transform* up = parent();
    Vector3 ps = up ? up->lossyScale() : Vector3{1, 1, 1};
    localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    localRotation_ = worldRot - (up ? up->rotation() : 0.f);
    SetPosition(worldPos);
  }

  bool parentActive = go.parent_ ? go.parent_->activeInHierarchy() : true;
  struct Walk {
    static bool Run(GameObject& g, bool pa) {
      bool changed = g.activeInHierarchy_ != (pa && g.activeSelf_);
      g.activeInHierarchy_ = pa && g.activeSelf_;
      // `|=` still runs the call when `changed` is already true, so every child gets its new flag.
      for (auto& ch : g.children_) changed |= Run(*ch, g.activeInHierarchy_);
      return changed;
    }
  };
  if (Walk::Run(go, parentActive)) World::Get().Refresh(go);
}

int Transform::childCount() const { return int(gameObject().children().size()); }
Transform* Transform::GetChild(int index) const {
  auto& ch = gameObject().children();
  if (index < 0 || index >= int(ch.size())) return nullptr;
  return &ch[index]->transform();
}

// Each part of the path goes down one level to the first child of that name, active or not; an
// empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& ch : at->gameObject().children())
      if (ch->name() == part) { next = &ch->transform(); break; }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

static std::vector<std::unique_ptr<GameObject>>& Siblings(GameObject& go) {
  // Shared by all objects that have neither parent nor scene, so it must stay empty.
  static std::vector<std::unique_ptr<GameObject>> none;
  if (go.parentObject()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go.parentObject()->children());
  if (go.scene()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(go.scene()->roots());
  return none;
}

int Transform::GetSiblingIndex() const {
  auto& v = Siblings(gameObject());
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == &gameObject()) return int(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& v = Siblings(gameObject());
  int from = GetSiblingIndex();
  if (v.empty()) return;
  // The last index stays valid after the erase: moving A to 2 in A, B, C leaves B, C, and
  // inserting at 2 gives B, C, A.
  index = std::clamp(index, 0, int(v.size()) - 1);
  auto owned = std::move(v[from]);
  v.erase(v.begin() + from);
  v.insert(v.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(int(Siblings(gameObject()).size()) - 1); }

}  // namespace engine
