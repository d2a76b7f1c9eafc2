#pragma once
// FreeplayMenu: the freeplay list. One row per song whose statistics have been saved (the
// folders of the statistics folder, oldest first) followed by the loaded mods' songs. The
// selected row stays in place while the list scrolls under it (208 layout units per row);
// beside it the row's best figures and the chosen difficulty; a toggle lets the bot play.
// Return (or the OK button) starts the selected song. The list is built once per visit of the
// menu scene, and again when it is shown after the mod list rescanned the mods.
#include <optional>
#include <string>
#include <vector>

#include "core/player_stat.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"

namespace Gloamreel {

class freeplayItem;

class FreeplayMenu : public engine::Component {
 public:
  static constexpr int kRowPitch = 208;  // layout units between two rows
  static constexpr const char* kEmptyListText = "No songs yet: finish a song in story mode to see it here.";

  engine::Ref<engine::GameObject> contents;  // the rows are made under it
  engine::Prefab item;                         // the row template (a freeplayItem and a text)
  engine::Ref<engine::Animator> blackFade;
  engine::Ref<engine::AudioSource> scrollSound;
  engine::Ref<engine::Image> background;  // kept for the scene
  engine::Ref<engine::Text> stats;
  // The band behind the selected row; hidden while the list is empty (there is no row).
  engine::Ref<engine::GameObject> highlight;
  std::vector<engine::Ref<freeplayItem>> items;
  int selectedDifficulty = 2;
  int selectedItem = 0;
  engine::Ref<engine::Toggle> myToggle;  // bot mode

  void ClickUp();
  void ClickDown();
  void ClickLeft();
  void ClickRight();
  void ClickOk();

  // Reads a statistics file; nothing when it does not exist ("File not found" is logged). An
  // empty destination reads the statistics of GlobalDataSfutt::songNameToLoad. A damaged file
  // throws.
  std::optional<PlayerStat> LoadFile(const std::string& destination);

  // Interpolates the list's top padding from oldValue to newValue over `duration` seconds.
  engine::Routine ChangeSomeValue(int oldValue, int newValue, float duration);

  // The statistics text for a row's figures (all 0 without figures).
  static std::string StatsText(const std::optional<PlayerStat>& stat, int difficulty);
  int length() const { return lenght; }
  engine::VerticalLayoutGroup* layout() const { return layoutGroup.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine MoveList(int Operation);
  void BuildList();
  void RebuildIfModsChanged();
  freeplayItem* AddRow(const std::string& name, const std::string& songPath, std::optional<PlayerStat> stat);
  void StepDifficulty(int by);

  engine::Ref<engine::VerticalLayoutGroup> layoutGroup;
  int diffuculty = 2;
  int lenght = 0;
  engine::Subscription toggleListener_;
  bool started_ = false;
  int builtForInstall_ = 0;  // ModScan::installs() when the list was built
  int topPadding_ = 0;
};

}  // namespace Gloamreel
