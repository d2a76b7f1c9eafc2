/*
 * Returns the game's static state to its start by calling the reset of each owner in turn: shared
 * state first, then the play scene, the menus, the editors and the scenes' own. It keeps no state
 * itself, and its includes serve only these calls.
 */
#include "scenes/game_statics.h"

#include "core/core_statics.h"
#include "editors/chart_editor_files.h"
#include "editors/export_song.h"
#include "editors/leave_prompt.h"
#include "editors/load_song_old.h"
#include "editors/section_menager.h"
#include "engine/platform/advert.h"
#include "editors/editor_question.h"
#include "editors/level_creator_manager.h"
#include "editors/level_editor_manager.h"
#include "editors/piviot_editor.h"
#include "engine/platform/file_browser.h"
#include "menus/freeplay_item.h"
#include "menus/menu_menager.h"
#include "menus/options_menu.h"
#include "mods/mod_scan.h"
#include "mods/stage_loader.h"
#include "play/animation_system.h"
#include "play/camera_controller.h"
#include "play/cutscene_player.h"
#include "play/dialogue_box.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/pause_screen.h"
#include "play/player.h"
#include "play/results_card.h"
#include "play/song_time_bar.h"
#include "play/stage_settings.h"
#include "scenes/play_scene_art.h"
#include "scenes/test_stage.h"

namespace Gloamreel {

// A flat list with no conditions, and nothing checks that it is complete. A class left out keeps
// its old values without any error.
void GameStatics::ResetAll() {
  // Shared across scenes.
  CoreStatics::ResetAll();
  // The play scene.
  Player::ResetAll();
  LoadSong::ResetAll();
  HealthBar::ResetAll();
  StageSettings::ResetAll();
  SongTimeBar::ResetAll();
  CameraController::ResetAll();
  AnimationSystem::ResetAll();
  CutscenePlayer::ResetAll();
  DialogueBox::ResetAll();
  PauseScreen::ResetAll();
  StageLoader::ResetAll();
  ResultsCard::ResetAll();
  ModScan::ResetAll();
  // The menu scene.
  MenuMenager::ResetAll();
  OptionsMenu::ResetAll();
  freeplayItem::ResetAll();
  // The editors.
  LevelCreatorManager::ResetAll();
  LevelEditorManager::ResetAll();
  PiviotEditor::ResetAll();
  EditorQuestion::ResetAll();
  // The chart editor and the lane-array player.
  ExportSong::instance.Reset();
  // ExportSong, SectionMenager and LeavePrompt have just their `instance` reset, directly and not
  // through a ResetAll of their own. Another static added to one of them would need its own line
  // here.
  SectionMenager::instance.Reset();
  ChartEditorFiles::ResetAll();
  LeavePrompt::instance.Reset();
  LoadSongOLD::ResetAll();
  // The scenes' own.
  TestStage::ResetAll();
  PlaySceneArt::ResetCache();
  engine::Adverts::ResetAll();
  engine::FileBrowser::ResetAll();
}

}  // namespace Gloamreel
