#include "scenes/scene_table.h"

#include "engine/scene/scene.h"
#include "scenes/chart_editor_scene.h"
#include "scenes/lane_array_player_scene.h"
#include "scenes/dialogue_editor_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/play_scene.h"
#include "scenes/stages/mod_song_stage.h"
#include "scenes/stages/stage_builder.h"
#include "scenes/character_editor_scene.h"
#include "scenes/stage_editor_scene.h"
#include "scenes/test_stage.h"

namespace Gloamreel {

void RegisterScenes() {
  // Scenes register themselves here as they are written: the menu scene (0), the play scene
  // (1), the game-over scene (2), the chart editor (14), the lane-array player (15), the stage
  // scenes by name, and the other editors.
  RegisterMenuScene();
  engine::SceneManager::Register(kPlayScene, kPlaySceneName, BuildPlayScene);
  engine::SceneManager::Register(kGameOverScene, kGameOverSceneName, BuildGameOverScene);
  engine::SceneManager::Register(kChartEditorScene, kChartEditorSceneName, BuildChartEditorScene);
  engine::SceneManager::Register(kLaneArrayPlayerScene, kLaneArrayPlayerSceneName, BuildLaneArrayPlayerScene);
  RegisterDialogueEditorScene();
  RegisterStockStages();
  RegisterModSongStage();
  TestStage::Register();
  RegisterStageEditorScene();
  RegisterCharacterEditorScene();
}

}  // namespace Gloamreel
