/*
 * Builds the stage for a mod's song from the choice held in GlobalDataSfutt, which must be set
 * before the scene loads. The catalogue row gives the song's files and perhaps a custom stage;
 * with one, the cast is built first and a StageLoader is left to add the objects, otherwise stock
 * stage 0 is built around the song.
 */
#include "scenes/stages/mod_song_stage.h"

#include <algorithm>
#include <climits>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "mods/stage_loader.h"
#include "play/stage_settings.h"
#include "scenes/stages/stage_builder.h"

namespace Gloamreel {
namespace {

// Drawing orders of the cast on a custom stage: in front of every object of the stage file,
// behind the play scene's notes (100 and up).
constexpr int kHighestCastOrder = 99;

// Matches by stage path and returns the first hit, pointing into GlobalDataSfutt::mods, so the
// result is good only while that list is unchanged.
const Level* FindStage(const CatalogueRow& row) {
  for (const Mod& mod : GlobalDataSfutt::mods)
    for (const Level& level : mod.stages)
      if (level.stagePath == row.files.stage) return &level;
  return nullptr;
}

engine::Vector3 At(const SerializableVector2& v) { return {v.x, v.y, 0}; }

}  // namespace

void BuildModSongStage() {
  const CatalogueRow* row = SongCatalogue::Game().FindSong(GlobalDataSfutt::songNameToLoad, GlobalDataSfutt::songPath);
  StageSong song;
  if (row && !row->mod.empty()) {
    song.title = row->title;
    song.files = row->files;
  } else {
    engine::Log::Error("The song \"" + GlobalDataSfutt::songNameToLoad + "\" is not among the loaded mods' songs");
  }
  const Level* level = row && !row->files.stage.empty() ? FindStage(*row) : nullptr;
  if (!level) {
    // An unknown song arrives here still empty, yet its non-null pointer keeps stage 0 from
    // loading its own songs.
    BuildStockStage(StageTable()[0], &song);
    return;
  }

  int highest = INT_MIN;
  if (level->levelObjects)
    for (const ExportableLevelObject& o : *level->levelObjects) highest = std::max(highest, o.layer);
  CastPlaces places;
  places.gf = At(level->gfPos);
  places.opponent = At(level->enemyPos);
  places.bf = At(level->bfPos);
  // A highest layer of 12 gives the cast 13, 14 and 15; no objects give 0, 1 and 2. The cap of 97
  // leaves room for two more below the notes, and the sum is done in long long because INT_MAX + 1
  // would overflow.
  const int base = highest == INT_MIN ? 0 : int(std::min<long long>((long long)highest + 1, kHighestCastOrder - 2));
  places.gfOrder = base;
  places.opponentOrder = base + 1;
  places.bfOrder = base + 2;
  BuildBaseStage(places, song);

  // Built when it starts, after the stage settings it moves the camera anchors of.
  auto* loader = engine::GameObject::Create("Stage Loader")->AddComponent<StageLoader>();
  // Copies the level, so the loader does not depend on the mod list when it starts.
  loader->stageToLoad = *level;
  loader->pathToLoad = level->stagePath;
}

void RegisterModSongStage() {
  engine::SceneManager::Register(-1, kModSongStageName, [](engine::Scene&) { BuildModSongStage(); });
}

}  // namespace Gloamreel
