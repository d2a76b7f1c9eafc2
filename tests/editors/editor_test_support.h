#pragma once
// The editor suites' fixture: the real editor scenes in a headless harness (60 frames a
// second), the game's static state reset before and after, no built-in content (the editors
// draw their own stand-ins), a stand-in menu scene, and a file browser answered by the test:
// each request takes the next answer queued (a path, or a cancel), and every request is kept.
// Mouse helpers press, drag and release at world points through the scene's camera.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "core/scene_indexes.h"
#include "engine/input/scripted_input.h"
#include "engine/io/asset_paths.h"
#include "engine/physics/world_pointer.h"
#include "engine/platform/file_browser.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "scenes/game_statics.h"
#include "scenes/scene_table.h"
#include "tests/mods/mod_fixture.h"

namespace editor_test {

namespace fs = std::filesystem;
using K = engine::ScriptedEvent::Kind;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    using namespace Gloamreel;
    GameStatics::ResetAll();
    engine::Input::state().screenWidth = 1280;
    engine::Input::state().screenHeight = 720;
    savedRoot_ = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(h.dataDir() + "/no-content");
    SongCatalogue::SetGame(SongCatalogue{});
    engine::SceneManager::ClearTable();
    RegisterScenes();
    engine::SceneManager::Register(0, "Stand-in Menu", [](engine::Scene&) { engine::GameObject::Create("Menu Marker"); });
    engine::FileBrowser::SetResponder([this](const engine::FileBrowserRequest& r) {
      asked.push_back(r);
      engine::FileBrowserResult out;
      if (answers.empty() || !answers.front()) {
        if (!answers.empty()) answers.pop_front();
        return out;
      }
      out.success = true;
      out.paths = {*answers.front()};
      answers.pop_front();
      return out;
    });
  }
  ~EditorTest() override {
    engine::FileBrowser::SetResponder({});
    engine::SceneManager::ClearTable();
    Gloamreel::GameStatics::ResetAll();
    engine::AssetPaths::SetRoot(savedRoot_);
  }

  // The next browser request picks `path` (or, with nothing, is cancelled).
  void Answer(std::optional<std::string> path) { answers.push_back(std::move(path)); }
  // Runs until the browser has answered and the editor has done what it does with the answer.
  void Settle(int frames = 4) { h.Step(frames); }

  std::string Dir(const std::string& relative) const {
    const std::string d = h.dataDir() + "/" + relative;
    fs::create_directories(d);
    return d;
  }

  // ---- The mouse, at world points seen through the main camera ----
  engine::Vector2 Screen(engine::Vector2 world) const {
    const engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  void Mouse(K kind, engine::Vector2 window, int button = 0) {
    engine::ScriptedEvent e;
    e.kind = kind;
    e.atFrame = engine::Time::frameCount() + 1;
    e.position = window;
    e.button = button;
    h.input().Add(e);
    h.Step();
  }
  void Click(engine::Vector2 world) {
    Mouse(K::MouseMove, Screen(world));
    Mouse(K::MouseDown, Screen(world));
    Mouse(K::MouseUp, Screen(world));
  }
  // Presses at `from`, moves to `to` in a few steps, lets go there.
  void Drag(engine::Vector2 from, engine::Vector2 to) {
    const engine::Vector2 a = Screen(from), b = Screen(to);
    Mouse(K::MouseMove, a);
    Mouse(K::MouseDown, a);
    for (int i = 1; i <= 4; ++i) Mouse(K::MouseMove, a + (b - a) * (float(i) / 4));
    Mouse(K::MouseUp, b);
  }
  void Wheel(engine::Vector2 window, float notches) {
    Mouse(K::MouseMove, window);
    engine::ScriptedEvent e;
    e.kind = K::Scroll;
    e.atFrame = engine::Time::frameCount() + 1;
    e.position = {0, notches};
    h.input().Add(e);
    h.Step();
  }
  void Key(engine::KeyCode k) {
    h.input().KeyDownOnFrame(engine::Time::frameCount() + 1, k);
    h.input().KeyUpOnFrame(engine::Time::frameCount() + 2, k);
    h.Step(2);
  }

  engine::testing::Harness h;
  std::deque<std::optional<std::string>> answers;
  std::vector<engine::FileBrowserRequest> asked;

 private:
  std::string savedRoot_;
};

}  // namespace editor_test
