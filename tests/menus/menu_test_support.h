#pragma once
// The menu suites' fixture: the real menu scene in a headless harness (60 frames a second),
// with the game's static state reset, no content (an empty asset folder: the menus show their
// plain look), a stand-in play scene at build index 1 that only records that it was loaded,
// and a URL opener that records addresses instead of starting a browser.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/songdata.h"
#include "core/stats_file.h"
#include "engine/io/asset_paths.h"
#include "engine/audio/audio.h"
#include "engine/input/key_code.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/platform/advert.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "menus/freeplay_item.h"
#include "menus/freeplay_menu.h"
#include "menus/main_menu.h"
#include "menus/menu_menager.h"
#include "menus/options_menu.h"
#include "menus/story_mode.h"
#include "play/player.h"
#include "scenes/game_statics.h"
#include "scenes/menu_scene.h"

namespace menu_test {

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    using namespace Gloamreel;
    GameStatics::ResetAll();
    savedRoot_ = engine::AssetPaths::root();
    assets_ = h.dataDir() + "/no-content";
    engine::AssetPaths::SetRoot(assets_);
    engine::SceneManager::ClearTable();
    RegisterMenuScene();
    engine::SceneManager::Register(1, "PlayStandIn", [this](engine::Scene&) { ++playLoads; });
    engine::UrlOpener::SetLauncher([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~MenuTest() override {
    engine::UrlOpener::SetLauncher({});
    engine::AssetPaths::SetRoot(savedRoot_);
    engine::SceneManager::ClearTable();
  }

  // Key down on the next frame, up on the one after.
  void Press(engine::KeyCode key) {
    h.input().KeyDownAt(h.now(), key);
    h.Step();
    h.input().KeyUpAt(h.now(), key);
    h.Step();
  }
  void LoadMenu() {
    h.LoadScene(0);
    h.Step();  // the components' start
  }
  // Title skipped with Return: the main menu is shown.
  void ToMainMenu() {
    LoadMenu();
    Press(engine::KeyCode::Return);
    h.RunFor(2.3);
  }
  // From the main menu, entry 0 story, 1 freeplay, 2 options (the highlight goes down to it).
  void OpenEntry(int entry) {
    for (int i = 0; i < 3 && mainMenu().selectedMenu != entry; ++i) Press(engine::KeyCode::DownArrow);
    Press(engine::KeyCode::Return);
    h.RunFor(2.3);
  }

  Gloamreel::MenuMenager& menu() { return *Gloamreel::MenuMenager::instance; }
  Gloamreel::StoryMode& story() { return *menu().storymodeMenu->GetComponent<Gloamreel::StoryMode>(); }
  Gloamreel::FreeplayMenu& freeplay() { return *menu().freeplayMenu->GetComponent<Gloamreel::FreeplayMenu>(); }
  Gloamreel::OptionsMenu& options() { return *menu().optionsMenu->GetComponent<Gloamreel::OptionsMenu>(); }
  Gloamreel::MainMenu& mainMenu() { return *menu().mainMenuScript; }
  bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

  // A saved statistics file for a song (its folder is created now).
  static void SaveStats(const std::string& title, int score, int misses, int combo) {
    Gloamreel::PlayerStat s;
    s.currentScore = score;
    s.missedHits = misses;
    s.highestSickCombo = combo;
    Gloamreel::SaveStatsFile(title, s);
  }

  engine::testing::Harness h;
  int playLoads = 0;
  std::vector<std::string> opened;

 private:
  std::string savedRoot_;
  std::string assets_;
};

}  // namespace menu_test
