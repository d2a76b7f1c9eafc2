#include "scenes/stages/stage_builder.h"

#include <algorithm>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "engine/anim/animator.h"
#include "engine/anim/sheet_cache.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/scene/component.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/video/video_clip.h"
#include "play/bf_animations.h"
#include "play/character.h"
#include "play/gf_bop.h"
#include "play/opponent_animations.h"
#include "play/react_on_beat.h"
#include "play/stage_settings.h"
#include "scenes/play_scene.h"
#include "scenes/stages/stage_clip_loader.h"

namespace Gloamreel {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The stage art's own frame: the Back picture is this big, centred on the camera's rest point.
constexpr float kArtWidth = 1600, kArtHeight = 900;

// What the art build's manifest says about a stage sheet: the top of the floor and where each
// prop stands (bottom middle), in stage pixels.
struct StageArtInfo {
  float floorTop = 660;
  std::map<std::string, Vector2> place;
};

StageArtInfo ReadArtInfo(const std::string& sheetName) {
  StageArtInfo info;
  const std::string path = engine::AssetPaths::Resolve("sprites/manifest.json");
  try {
    const nlohmann::json m = nlohmann::json::parse(engine::Files::ReadAllText(path));
    for (const nlohmann::json& sheet : m.at("sheets")) {
      if (sheet.value("name", "") != sheetName) continue;
      for (const nlohmann::json& a : sheet.at("animations")) {
        if (a.contains("floorTop")) info.floorTop = a["floorTop"].get<float>();
        if (a.contains("place") && a["place"].is_array() && a["place"].size() == 2)
          info.place[a.value("name", "")] = {a["place"][0].get<float>(), a["place"][1].get<float>()};
      }
      return info;
    }
    engine::Log::Error("The sprite manifest \"" + path + "\" has no sheet \"" + sheetName + "\"");
  } catch (const std::exception& e) {
    engine::Log::Error("The sprite manifest \"" + path + "\" cannot be read: " + e.what());
  }
  return info;
}

// What a stage being built uses. Its own sheets and controllers live as long as the stage
// (StageContent, below); the sheets every stage shares (the stock cast's and the icons) go to
// the engine's bounded SheetCache, so the next song's stage finds them decoded and uploaded.
struct StageUse {
  std::vector<std::shared_ptr<engine::SpriteSheet>> sheets;
  std::vector<std::shared_ptr<engine::RuntimeAnimatorController>> controllers;
};
StageUse* building = nullptr;  // filled while a stage builds

// The sheets of the cast and the icons every stock stage shows.
constexpr const char* kSharedSheets[] = {"sprites/bf.xml", "sprites/gf.xml", "sprites/dad.xml", "sprites/icons.xml"};

// Keeps what a stage uses while the stage is loaded.
class StageContent : public engine::Component {
 public:
  StageUse use;
};

struct BuildingScope {
  StageUse now;
  BuildingScope() { building = &now; }
  // The stage's content stays with the stage; the shared sheets are kept past it.
  void Finish(GameObject& holder) {
    building = nullptr;
    for (const char* shared : kSharedSheets) {
      const std::string path = engine::AssetPaths::Resolve(shared);
      for (const auto& sheet : now.sheets)
        if (sheet->path() == path) engine::SheetCache::Keep(sheet);
    }
    holder.AddComponent<StageContent>()->use = std::move(now);
  }
  ~BuildingScope() { building = nullptr; }
};

std::shared_ptr<engine::SpriteSheet> LoadSheet(const std::string& relative) {
  auto sheet = engine::SpriteSheet::Load(engine::AssetPaths::Resolve(relative));  // logs on failure
  if (sheet && building) building->sheets.push_back(sheet);
  return sheet;
}

std::shared_ptr<engine::RuntimeAnimatorController> LoadController(const std::string& relative) {
  auto c = engine::RuntimeAnimatorController::Load(relative);  // logs on failure
  if (c && building) building->controllers.push_back(c);
  return c;
}

// Loads the shared sheets first (the cast's controllers then find them), so that the cache can
// keep them.
void LoadSharedSheets() {
  for (const char* shared : kSharedSheets) LoadSheet(shared);
}

std::shared_ptr<engine::Sprite> Frame(const engine::SpriteSheet* sheet, const std::string& name, Vector2 pivot) {
  if (!sheet) return nullptr;
  const engine::SpriteSheetFrame* f = sheet->Find(name);
  if (!f) {
    engine::Log::Error("The sprite sheet \"" + sheet->path() + "\" has no frame \"" + name + "\"");
    return nullptr;
  }
  return sheet->GetSprite(*f, pivot);
}

GameObject* Picture(const std::string& name, std::shared_ptr<engine::Sprite> sprite, Vector3 at, float scale, int order) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalScale({scale, scale, 1});
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->sprite = std::move(sprite);
  sr->sortingOrder = order;
  return go;
}

void BuildBackground(const StageDescription& d) {
  const std::string sheetName = "stage_" + std::string(d.scene);
  auto sheet = LoadSheet(StageSheetFile(d));
  const StageArtInfo info = ReadArtInfo(sheetName);
  const std::string scene = d.scene;

  Picture(scene + " Back", Frame(sheet.get(), scene + " Back0000", {0.5f, 0.5f}),
          StagePoint(kArtWidth / 2, kArtHeight / 2), kStageScale, stage_order::kBack);
  // The floor's top edge lies on the floor line; it reaches below the Back frame.
  if (auto floor = Frame(sheet.get(), scene + " Floor0000", {0.5f, 1.f}))
    Picture(scene + " Floor", floor, StagePoint(kArtWidth / 2, info.floorTop), kStageScale, stage_order::kFloor);
  if (sheet && sheet->Find(scene + " Front0000"))
    Picture(scene + " Front", Frame(sheet.get(), scene + " Front0000", {0.5f, 0.f}),
            StagePoint(kArtWidth / 2, kArtHeight), kStageScale, stage_order::kPropFront);

  for (const PropDescription& p : d.props) {
    const std::string anim = scene + " " + p.name;
    auto it = info.place.find(anim);
    const Vector2 at = it != info.place.end() ? it->second : Vector2{kArtWidth / 2, info.floorTop};
    GameObject* go = Picture(p.name, Frame(sheet.get(), anim + "0000", {0.5f, 0.f}), StagePoint(at.x, at.y),
                             kStageScale, p.inFront ? stage_order::kPropFront : stage_order::kPropBehind);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = LoadController(PropControllerFile(d, p));
    auto* beat = go->AddComponent<ReactOnBeat>();
    beat->animator = animator;
    beat->animationName = "Bop";
    beat->beatnumber = p.beatnumber;
  }
}

// A singer or the girlfriend: a sprite drawn by its controller, feet at `at`.
GameObject* Performer(const std::string& name, std::shared_ptr<engine::RuntimeAnimatorController> controller,
                      Vector3 at, int order, engine::Animator** animatorOut) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalScale({kCharacterScale, kCharacterScale, 1});
  go->AddComponent<engine::SpriteRenderer>()->sortingOrder = order;
  auto* animator = go->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = std::move(controller);
  *animatorOut = animator;
  return go;
}

std::shared_ptr<Character> MakeCharacter(const std::string& id, const engine::SpriteSheet* icons) {
  auto c = std::make_shared<Character>();
  c->Name = id;
  c->overrideAnimator = LoadController("controllers/" + id + ".json");
  c->flipX = false;  // every stock opponent is drawn facing right, towards the player
  c->icon = Frame(icons, "Icon " + id + "0000", {0.5f, 0.5f});
  c->deadIcon = Frame(icons, "Icon " + id + " Losing0000", {0.5f, 0.5f});
  c->iconSize = c->icon ? c->icon->frameSize() * 100.f : Vector2{150, 150};
  return c;
}

std::string ReadChart(const std::string& path) {
  try {
    return engine::Files::ReadAllText(path);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
    return "";
  }
}

// The stage's songs: charts read now (small), audio decoded on demand, cutscene slots.
void AddSongs(const StageDescription& d, StageSettings& s, GameObject& holder) {
  auto* loader = holder.AddComponent<StageClipLoader>();
  const std::vector<const CatalogueRow*> songs = SongCatalogue::Game().OfStage(d.index);
  if (songs.empty()) engine::Log::Error(std::string("Stage \"") + d.scene + "\" has no songs in the catalogue");
  for (const CatalogueRow* song : songs) {
    const SongFiles& f = song->files;
    s.easy.push_back(ReadChart(f.chart(Diffuculty::Easy)));
    s.normal.push_back(ReadChart(f.chart(Diffuculty::Normal)));
    s.hard.push_back(ReadChart(f.chart(Diffuculty::Hard)));
    loader->AddTrack(f.inst, f.voices);
    s.instsWeek.push_back(loader->tracks().back().inst);
    s.voicesWeek.push_back(loader->tracks().back().voices);
  }
  // The song about to be played starts decoding right away.
  loader->Request(GlobalDataSfutt::currentWeekSong);

  // A stage whose week has cutscenes gets a slot per song of the week.
  const bool cutscenes =
      std::any_of(songs.begin(), songs.end(), [](const CatalogueRow* song) { return !song->files.cutscene.empty(); });
  if (cutscenes) s.cutVideo.assign(songs.size(), nullptr);
  for (std::size_t i = 0; cutscenes && i < songs.size(); ++i) {
    const std::string& path = songs[i]->files.cutscene;
    if (path.empty()) continue;
    if (engine::Files::IsFile(path)) s.cutVideo[i] = engine::VideoClip::FromFile(path);
    else engine::Log::Error("The cutscene \"" + path + "\" is missing; the song starts without it");
  }
}

// A mod's song as the stage's one track: its charts now (a difficulty it lacks plays its
// normal chart, which the mod loader put in its place), its tracks decoded on demand.
void AddSong(const StageSong& song, StageSettings& s, GameObject& holder) {
  const char* names[3] = {"easy.json", "normal.json", "hard.json"};
  const int d = int(GlobalDataSfutt::selectedDifficulty);
  const std::string& chosen = song.files.charts[std::size_t(d >= 0 && d < 3 ? d : 1)];
  if (d >= 0 && d < 3 && chosen != engine::Files::Join(song.files.folder, names[d]))
    engine::Log::Info("The song \"" + song.title + "\" has no " + names[d] + ": its normal chart is played");
  s.easy.push_back(ReadChart(song.files.charts[0]));
  s.normal.push_back(ReadChart(song.files.charts[1]));
  s.hard.push_back(ReadChart(song.files.charts[2]));
  auto* loader = holder.AddComponent<StageClipLoader>();
  loader->fixedTrack = 0;
  loader->AddTrack(song.files.inst, song.files.voices);
  s.instsWeek.push_back(loader->tracks().back().inst);
  s.voicesWeek.push_back(loader->tracks().back().voices);
  loader->Request(0);
}

// The opponent the current track's chart names, if this stage has it: shown from the first
// frame (note generation makes the same choice again when the song starts).
std::string OpeningOpponent(const StageDescription& d) {
  const std::vector<const CatalogueRow*> songs = SongCatalogue::Game().OfStage(d.index);
  auto sungBy = [&d](const CatalogueRow* s) { return s->player2 == d.opponent ? d.opponent : "dad"; };
  for (const CatalogueRow* s : songs)
    if (s->track == GlobalDataSfutt::currentWeekSong) return sungBy(s);
  return songs.empty() ? "dad" : sungBy(songs.front());
}

}  // namespace

Vector3 StagePoint(float px, float py) {
  return {(px - kArtWidth / 2) * kStageScale / 100.f, (kArtHeight / 2 - py) * kStageScale / 100.f, 0};
}

namespace {

struct Cast {
  StageSettings* settings = nullptr;
  GameObject* holder = nullptr;
};

// The girlfriend, the opponent (drawn as `opening` until the song chooses) and the player
// character, their components, the camera anchors and the StageSettings naming `names`.
Cast BuildCast(const CastPlaces& at, const std::vector<std::string>& names,
               const std::vector<std::shared_ptr<Character>>& characters, const std::shared_ptr<Character>& opening) {
  engine::Animator* gfAnimator = nullptr;
  GameObject* gf = Performer("gf", LoadController("controllers/gf.json"), at.gf, at.gfOrder, &gfAnimator);
  gf->AddComponent<GfBop>()->gfAnimator = gfAnimator;

  engine::Animator* enemyAnimator = nullptr;
  GameObject* opponent = Performer("Opponent", opening ? opening->overrideAnimator : nullptr, at.opponent,
                                   at.opponentOrder, &enemyAnimator);
  auto* enemy = opponent->AddComponent<opponentAnimations>();
  enemy->enemyAnimator = enemyAnimator;
  enemy->spriteRenderer = opponent->GetComponent<engine::SpriteRenderer>();

  engine::Animator* bfAnimator = nullptr;
  GameObject* bf = Performer("bf", LoadController("controllers/bf.json"), at.bf, at.bfOrder, &bfAnimator);
  auto* bfAnim = bf->AddComponent<BfAnimations>();
  bfAnim->bfAnimator = bfAnimator;

  GameObject* settingsGo = GameObject::Create("Stage Settings");
  auto* s = settingsGo->AddComponent<StageSettings>();
  GameObject* playerCam = GameObject::Create("Player Camera", &settingsGo->transform());
  playerCam->transform().SetLocalPosition(at.playerCam);
  GameObject* enemyCam = GameObject::Create("Enemy Camera", &settingsGo->transform());
  enemyCam->transform().SetLocalPosition(at.enemyCam);
  s->playerCam = playerCam;
  s->enemyCam = enemyCam;
  s->boyfriendAnimation = bfAnim;
  s->enemyAnimation = enemy;
  s->gf = gf;
  s->bf = bf;
  s->playerLayer = at.bfOrder;
  s->gfLayer = at.gfOrder;
  s->enemyLayer = at.opponentOrder;
  s->characterNames = names;
  s->characters = characters;
  return {s, settingsGo};
}

// Shown on its own (a preview, a screenshot), a stage brings a camera like the play scene's.
void StageCamera(engine::Color clear) {
  if (engine::Camera::main()) return;
  GameObject* cam = GameObject::Create("Stage Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, -10});
  auto* c = cam->AddComponent<engine::Camera>();
  c->orthographicSize = play_layout::kCameraSize;
  c->backgroundColor = clear;
}

}  // namespace

void BuildStockStage(const StageDescription& d, const StageSong* song) {
  BuildingScope scope;
  LoadSharedSheets();
  BuildBackground(d);

  auto icons = LoadSheet("sprites/icons.xml");
  const std::string own = d.opponent;
  std::shared_ptr<Character> dad = MakeCharacter("dad", icons.get());
  std::shared_ptr<Character> rival = MakeCharacter(own, icons.get());

  CastPlaces at;
  auto feet = [&](float x, float feetY) {
    Vector3 p = StagePoint(0, feetY);
    p.x = x;
    return p;
  };
  at.gf = feet(d.gfX, d.feetY - 8);
  at.opponent = feet(d.opponentX, d.feetY);
  at.bf = feet(d.bfX, d.feetY);
  // A mod's song shows "dad" until its chart has chosen.
  const std::shared_ptr<Character>& opening = !song && OpeningOpponent(d) == own ? rival : dad;
  Cast cast = BuildCast(at, {"dad", own}, {dad, rival}, opening);
  if (song) AddSong(*song, *cast.settings, *cast.holder);
  else AddSongs(d, *cast.settings, *cast.holder);

  StageCamera(d.clear);
  scope.Finish(*cast.holder);
}

StageSettings* BuildBaseStage(const CastPlaces& places, const StageSong& song) {
  BuildingScope scope;
  LoadSharedSheets();
  auto icons = LoadSheet("sprites/icons.xml");
  std::shared_ptr<Character> dad = MakeCharacter("dad", icons.get());
  Cast cast = BuildCast(places, {"dad"}, {dad}, dad);
  AddSong(song, *cast.settings, *cast.holder);
  StageCamera({0.07f, 0.06f, 0.1f, 1});
  scope.Finish(*cast.holder);
  return cast.settings;
}

void ReleaseStockStageCache() { engine::SheetCache::Clear(); }

void RegisterStockStages() {
  for (const StageDescription& d : StageTable())
    engine::SceneManager::Register(-1, d.scene, [&d](engine::Scene&) { BuildStockStage(d); });
}

}  // namespace Gloamreel
