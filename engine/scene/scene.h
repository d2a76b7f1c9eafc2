#pragma once
// A loaded scene: a named set of root objects built by the scene's builder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Creates a root object of this scene.
  GameObject* CreateObject(std::string name);

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Single, Additive };

// The table of scenes the game knows, and the requests to change what is loaded. Every
// request is applied at the end of the frame (the last step of the frame function).
class SceneManager {
 public:
  // buildIndex < 0: a scene reached only by name.
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  static bool Exists(std::string_view name);
  static bool Exists(int buildIndex);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Additive);
  static void ReloadActiveScene();
  static Scene* GetActiveScene();
  static Scene* GetSceneByName(std::string_view name);
  static std::vector<Scene*> loadedScenes();
  static bool hasPendingLoad();
  // Name of a build index in the table ("" when unknown).
  static std::string NameOf(int buildIndex);
  // Applies pending requests now; the frame function calls this last.
  static void ApplyPending();
  // Unloads everything and forgets pending requests (the registered table stays).
  static void UnloadAll();
  static void ClearTable();
};

}  // namespace engine
