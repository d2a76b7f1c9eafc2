/*
 * Builds, switches and searches the tree of scene objects. Create hands a new object to its
 * parent's child list or to a scene's root list, and that list owns it from then on. Each object
 * keeps its own switch and a cached combined state, which SetActive recomputes down the subtree
 * before the World reacts. The searches read the cached state to skip inactive branches.
 */
#include "engine/scene/game_object.h"

#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace engine {

// The Transform goes in directly instead of through Attach, so it is the first component and is
// not passed to World::Register here.
GameObject::GameObject(std::string name, Scene* scene) : scene_(scene) {
  name_ = std::move(name);
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

// Popping from the back fixes the order: the Transform, added first, goes last.
GameObject::~GameObject() {
  // Children first, then our own components (each still sees this object while it goes).
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& w = World::Get();
  Scene* scene = parent ? parent->gameObject().scene() : w.buildTarget();
  // GetActiveScene makes an untitled scene when none is active, so `scene` is not null below.
  if (!scene) scene = SceneManager::GetActiveScene();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
  GameObject* go = owned.get();
  if (parent) {
    go->parent_ = &parent->gameObject();
    go->parent_->children_.push_back(std::move(owned));
    // A new object's own switch is on, so the parent's state alone decides.
    go->activeInHierarchy_ = go->parent_->activeInHierarchy_;
  } else {
    scene->roots_.push_back(std::move(owned));
    go->activeInHierarchy_ = true;
  }
  return go;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  World::Get().Register(raw);
}


void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  struct Walk {
    static void Run(GameObject& g, bool parentActive) {
      g.activeInHierarchy_ = parentActive && g.activeSelf_;
      for (auto& ch : g.children_) Run(*ch, g.activeInHierarchy_);
    }
  };
  // Under an inactive parent, SetActive(true) changes only activeSelf_; the whole subtree stays
  // inactive in the hierarchy.
  Walk::Run(*this, parentActive);
  World::Get().Refresh(*this);
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& ch : children_) ch->SetSceneRecursive(s);
}

bool GameObject::destroyRequestedInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parentObject())
    if (g->destroyRequested()) return true;
  return false;
}

bool GameObject::SendMessage(std::string_view name) {
  bool handled = false;
  // A handler may add components and so reallocate components_; walking a copy keeps the loop
  // valid, and components added now miss this message.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps)
    if (ComponentCalls::IsLive(*c) && ComponentCalls::Message(*c, name)) handled = true;
  return handled;
}

namespace {
template <class Pred>
void Collect(GameObject& g, Pred&& pred, std::vector<GameObject*>& out, bool firstOnly) {
  // An inactive object makes everything below it inactive, so the whole branch can be skipped.
  if (!g.activeInHierarchy()) return;
  if (pred(g)) {
    out.push_back(&g);
    if (firstOnly) return;
  }
  for (auto& ch : g.children()) {
    Collect(*ch, pred, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
template <class Pred>
std::vector<GameObject*> Search(Pred&& pred, bool firstOnly) {
  std::vector<GameObject*> out;
  for (Scene* s : SceneManager::loadedScenes())
    for (auto& r : s->roots()) {
      Collect(*r, pred, out, firstOnly);
      if (firstOnly && !out.empty()) return out;
    }
  return out;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  auto v = Search([&](GameObject& g) { return g.name() == name; }, true);
  return v.empty() ? nullptr : v[0];
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto v = Search([&](GameObject& g) { return g.tag() == tag; }, true);
  return v.empty() ? nullptr : v[0];
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Search([&](GameObject& g) { return g.tag() == tag; }, false);
}

}  // namespace engine
