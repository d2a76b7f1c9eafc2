// The scene table: loading by index, additively by name, reloading, and unloading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
// Loads, adds, reloads and replaces scenes through SceneManager and checks which objects are left.
// Each registered builder fills its scene when it is loaded, and Marker logs the teardown in
// g_calls. A load is a request that is carried out at the end of a frame, so the tests step before
// they look. The scene table is static, which is why the fixture clears it before and after each
// test.
std::vector<std::string> g_calls;

class Marker : public Component {
 public:
  explicit Marker(std::string n) : n_(std::move(n)) {}
  void OnDisable() override { g_calls.push_back(n_ + ":OnDisable"); }
  void OnDestroy() override { g_calls.push_back(n_ + ":OnDestroy"); }

 private:
  std::string n_;
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    SceneManager::ClearTable();
    SceneManager::Register(0, "Menu", [](Scene& s) { s.CreateObject("MenuRoot")->AddComponent<Marker>("menu"); });
    SceneManager::Register(1, "Play", [](Scene& s) { s.CreateObject("PlayRoot")->AddComponent<Marker>("play"); });
    SceneManager::Register(-1, "StageA", [](Scene& s) {
      GameObject* root = s.CreateObject("StageRoot");
      // The marker sits on a child, so its events show that a scene's teardown reaches below the
      // root. The child belongs to the scene through its parent.
      GameObject::Create("Prop", &root->transform())->AddComponent<Marker>("prop");
    });
  }
  void TearDown() override { SceneManager::ClearTable(); }
  engine::testing::Harness h;
};
}  // namespace

TEST_F(Scenes, LoadsApplyAtTheEndOfTheFrame) {
  SceneManager::LoadScene(0);
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  h.Step();
  ASSERT_NE(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
}

TEST_F(Scenes, ByIndexReplacesAndByNameAddsOnTop) {
  h.LoadScene(0);
  SceneManager::LoadScene(1);
  h.Step();
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  // The old scene is torn down completely, and the scene that replaces it adds no events of its
  // own.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"menu:OnDisable", "menu:OnDestroy"}));
  SceneManager::LoadScene("StageA");
  h.Step();
  EXPECT_NE(GameObject::Find("PlayRoot"), nullptr);
  EXPECT_NE(GameObject::Find("Prop"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Play") << "an additive load keeps the active scene";
  EXPECT_EQ(SceneManager::loadedScenes().size(), 2u);
  EXPECT_EQ(GameObject::Find("Prop")->scene()->name(), "StageA");
}

TEST_F(Scenes, ReloadRebuildsTheActiveSceneAndDropsAdditiveOnes) {
  h.LoadScene(1);
  SceneManager::LoadScene("StageA");
  h.Step();
  // The rebuilt object has the same name, so a lookup cannot tell old from new. The Ref can: it
  // reads null once the first one is gone.
  Ref<GameObject> before(GameObject::Find("PlayRoot"));
  g_calls.clear();
  SceneManager::ReloadActiveScene();
  h.Step();
  EXPECT_FALSE(before);
  GameObject* after = GameObject::Find("PlayRoot");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(GameObject::Find("Prop"), nullptr);
  EXPECT_EQ(g_calls.size(), 4u);  // play and prop each: OnDisable, OnDestroy
}

TEST_F(Scenes, UnknownScenesAreLoggedAndNothingChanges) {
  h.LoadScene(0);
  SceneManager::LoadScene("NoSuchStage");
  SceneManager::LoadScene(42);
  h.Step();
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "\"NoSuchStage\" does not exist"));
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "build index 42 does not exist"));
  // A load by index would normally replace the menu. An unknown index must not unload anything.
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(Scenes, ABuilderThatThrowsIsLoggedAndTheGameGoesOn) {
  SceneManager::Register(5, "Broken", [](Scene& s) {
    // Made before the throw, so the scene is left half built. The steps below must run with it,
    // and a later load must still work.
    s.CreateObject("half");
    throw std::runtime_error("missing asset");
  });
  h.LoadScene(5);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "missing asset"));
  h.Step(2);
  h.LoadScene(0);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}
