/*
 * Keeps the table of scene builders, the loaded scenes and the queue of load requests in one
 * shared State. LoadScene and ReloadActiveScene only queue; ApplyPending turns each request into a
 * Scene and fills it by running its builder inside a World batch, unloading the old scenes first
 * for a Single load. While a builder runs, the World's build target is the new scene, so objects
 * created without a parent become its roots.
 */
#include "engine/scene/scene.h"

#include <map>

#include "engine/platform/log.h"
#include "engine/scene/world.h"

namespace engine {

Scene::~Scene() = default;

// Borrows the build target for one call and puts the old one back, so a call from another scene's
// builder does not redirect that builder's later objects.
GameObject* Scene::CreateObject(std::string name) {
  World& w = World::Get();
  Scene* prev = w.buildTarget();
  w.SetBuildTarget(this);
  GameObject* go = GameObject::Create(std::move(name));
  w.SetBuildTarget(prev);
  return go;
}

namespace {
struct Entry {
  int index;
  std::string name;
  SceneBuilder builder;
};
struct Request {
  enum Kind { ByIndex, ByName, Reload } kind;
  int index = -1;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
};
struct State {
  std::vector<Entry> table;
  std::vector<std::unique_ptr<Scene>> loaded;
  Scene* active = nullptr;
  std::vector<Request> pending;
};
State& S() {
  static State s;
  return s;
}
const Entry* FindEntry(int index) {
  // Several scenes may share a negative index, so a negative index must match nothing.
  for (auto& e : S().table)
    if (index >= 0 && e.index == index) return &e;
  return nullptr;
}
const Entry* FindEntry(std::string_view name) {
  for (auto& e : S().table)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace


void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  auto& t = S().table;
  // The first entry that matches by index or name is replaced whole: with only (2, "A") in the
  // table, registering (2, "B") leaves only "B".
  for (auto& e : t)
    if ((buildIndex >= 0 && e.index == buildIndex) || e.name == name) {
      e = {buildIndex, std::move(name), std::move(builder)};
      return;
    }
  t.push_back({buildIndex, std::move(name), std::move(builder)});
}

bool SceneManager::Exists(std::string_view name) { return FindEntry(name) != nullptr; }
bool SceneManager::Exists(int buildIndex) { return FindEntry(buildIndex) != nullptr; }
std::string SceneManager::NameOf(int buildIndex) {
  auto* e = FindEntry(buildIndex);
  return e ? e->name : std::string();
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!FindEntry(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " does not exist; nothing was loaded");
    return;
  }
  S().pending.push_back({Request::ByIndex, buildIndex, {}, mode});
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!FindEntry(name)) {
    Log::Error("Scene \"" + std::string(name) + "\" does not exist; nothing was loaded");
    return;
  }
  S().pending.push_back({Request::ByName, -1, std::string(name), mode});
}

void SceneManager::ReloadActiveScene() { S().pending.push_back({Request::Reload, -1, {}, LoadSceneMode::Single}); }

Scene* SceneManager::GetActiveScene() {
  auto& s = S();
  if (!s.active) {
    // Objects made before any scene is loaded (tools, tests) go into an untitled scene.
    s.loaded.push_back(std::make_unique<Scene>("Untitled", -1));
    s.active = s.loaded.back().get();
    s.active->loaded_ = true;
  }
  return s.active;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& sc : S().loaded)
    if (sc->name() == name) return sc.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() {
  std::vector<Scene*> v;
  for (auto& sc : S().loaded) v.push_back(sc.get());
  return v;
}

bool SceneManager::hasPendingLoad() { return !S().pending.empty(); }

void SceneManager::ApplyPending() {
  auto& s = S();
  // The queue is emptied first, so a load requested by a builder waits for the next ApplyPending
  // instead of changing the list being walked.
  auto requests = std::move(s.pending);
  s.pending.clear();
  for (auto& rq : requests) {
    const Entry* e = nullptr;
    LoadSceneMode mode = rq.mode;
    if (rq.kind == Request::ByIndex) e = FindEntry(rq.index);
    else if (rq.kind == Request::ByName) e = FindEntry(rq.name);
    else if (s.active) {
      // This lookup has to come before UnloadAll, which clears s.active. A scene with a negative
      // index can be found only by its name.
      e = s.active->buildIndex() >= 0 ? FindEntry(s.active->buildIndex()) : FindEntry(s.active->name());
      if (!e) {
        Log::Error("The active scene \"" + s.active->name() + "\" cannot be reloaded: it is not in the scene table");
        continue;
      }
    }
    // Reached without an entry when the table has changed since the request, or on a reload with
    // no active scene.
    if (!e) continue;
    Entry entry = *e;  // the builder may register scenes
    if (mode == LoadSceneMode::Single) UnloadAll();
    s.loaded.push_back(std::make_unique<Scene>(entry.name, entry.index));
    Scene* scene = s.loaded.back().get();
    scene->loaded_ = true;
    // An additive load becomes the active scene only when there is none or the untitled one is
    // active.
    if (mode == LoadSceneMode::Single || !s.active || s.active->name() == "Untitled") s.active = scene;
    World& w = World::Get();
    Scene* prev = w.buildTarget();
    w.BeginBatch();
    w.SetBuildTarget(scene);
    try {
      entry.builder(*scene);
    } catch (const std::exception& ex) {
      Log::Error("Scene \"" + entry.name + "\" failed to build: " + ex.what());
    }
    // Also reached after a caught exception: the scene stays loaded with whatever its builder had
    // made.
    w.SetBuildTarget(prev);
    w.EndBatch();
    Log::Info("Loaded scene \"" + entry.name + "\"");
  }
}

void SceneManager::UnloadAll() {
  auto& s = S();
  // Tear down every scene before freeing any, so OnDestroy handlers can still see other scenes.
  World& w = World::Get();
  for (auto& sc : s.loaded) {
    w.DestroyAllRoots(sc->roots_);
    sc->loaded_ = false;
  }
  s.loaded.clear();
  // The pointer referred to a scene just freed; null makes GetActiveScene create a new one if
  // asked before the next load.
  s.active = nullptr;
}

// Loaded scenes stay, but cannot be reloaded until they are registered again.
void SceneManager::ClearTable() {
  S().pending.clear();
  S().table.clear();
}

}  // namespace engine
