// The eleven stock stage scenes, built headless as the play scene loads them: their songs and
// cast, where everybody stands, and how the stage moves on the beat.
#include <set>

#include "engine/anim/animator.h"
#include "engine/anim/sheet_cache.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/video/video_clip.h"
#include "play/bf_animations.h"
#include "play/gf_bop.h"
#include "play/opponent_animations.h"
#include "play/react_on_beat.h"
#include "scenes/play_scene.h"
#include "scenes/stages/stage_clip_loader.h"
#include "scenes/stages/stage_table.h"
#include "stages_test_support.h"

using namespace stages_test;
using Gloamreel::StageSettings;

namespace {

class StageScenes : public StageTest {};

TEST_F(StageScenes, EveryStageHandsThePlaySceneItsSongsInTrackOrder) {
  for (int stage = 0; stage < 11; ++stage) {
    const std::string name = StageNames()[stage];
    SCOPED_TRACE(name);
    StageSettings* s = LoadStage(name);
    ASSERT_TRUE(s) << "no StageSettings started";
    const std::vector<Song> songs = SongsOfStage(stage);
    ASSERT_FALSE(songs.empty());
    ASSERT_EQ(s->easy.size(), songs.size());
    ASSERT_EQ(s->normal.size(), songs.size());
    ASSERT_EQ(s->hard.size(), songs.size());
    ASSERT_EQ(s->instsWeek.size(), songs.size());
    ASSERT_EQ(s->voicesWeek.size(), songs.size());
    const auto* loader = s->gameObject().GetComponent<Gloamreel::StageClipLoader>();
    for (std::size_t t = 0; t < songs.size(); ++t) {
      SCOPED_TRACE(songs[t].title);
      EXPECT_EQ(songs[t].track, int(t)) << "the catalogue skips a track index";
      // Each track index carries that song's own charts, not a neighbour's.
      EXPECT_EQ(s->easy[t], ReadFile(songs[t].Dir() / "easy.json"));
      EXPECT_EQ(s->normal[t], ReadFile(songs[t].Dir() / "normal.json"));
      EXPECT_EQ(s->hard[t], ReadFile(songs[t].Dir() / "hard.json"));
      ASSERT_TRUE(s->instsWeek[t] && s->voicesWeek[t]);
      ASSERT_TRUE(loader && t < loader->tracks().size());
      const auto& track = loader->tracks()[t];
      EXPECT_EQ(track.inst, s->instsWeek[t]);
      EXPECT_EQ(track.voices, s->voicesWeek[t]);
      EXPECT_TRUE(fs::equivalent(track.instPath, songs[t].Dir() / "Inst.ogg")) << track.instPath;
      EXPECT_TRUE(fs::equivalent(track.voicesPath, songs[t].Dir() / "Voices.ogg")) << track.voicesPath;
    }
    // A stage with cutscenes has a slot for every song of its week.
    if (!s->cutVideo.empty()) {
      EXPECT_EQ(s->cutVideo.size(), songs.size());
    }
    EXPECT_EQ(Problems(), "");
    h.ClearLog();
  }
}

TEST_F(StageScenes, EveryStageListsDadAndItsOwnOpponentWithControllersAndIcons) {
  for (int stage = 0; stage < 11; ++stage) {
    const std::string name = StageNames()[stage];
    SCOPED_TRACE(name);
    StageSettings* s = LoadStage(name);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->characterNames.size(), s->characters.size());
    const std::set<std::string> names(s->characterNames.begin(), s->characterNames.end());
    EXPECT_EQ(names.size(), s->characterNames.size()) << "a name is listed twice";
    EXPECT_TRUE(names.count("dad"));
    EXPECT_TRUE(names.count(StageOpponents()[stage]));
    EXPECT_EQ(s->charactersDictionary.size(), names.size());
    for (std::size_t i = 0; i < s->characters.size(); ++i) {
      SCOPED_TRACE(s->characterNames[i]);
      ASSERT_TRUE(s->characters[i]);
      EXPECT_TRUE(s->characters[i]->overrideAnimator);
      EXPECT_TRUE(s->characters[i]->icon);
      EXPECT_TRUE(s->characters[i]->deadIcon);
      EXPECT_NE(s->characters[i]->icon, s->characters[i]->deadIcon);
    }
    // Every chart of the stage names an opponent the stage has, so none falls back by accident.
    for (const Song& song : SongsOfStage(stage)) EXPECT_TRUE(names.count(song.player2)) << song.title;
    ASSERT_TRUE(s->boyfriendAnimation && s->enemyAnimation && s->gf && s->gfAnimation);
    EXPECT_TRUE(s->boyfriendAnimation->bfAnimator);
    EXPECT_TRUE(s->enemyAnimation->enemyAnimator);
    EXPECT_TRUE(s->gfAnimation->gfAnimator);
    h.ClearLog();
  }
}

// Stands the three up, shows the stage as the play camera sees it from either anchor, and
// checks the picture a player gets: feet on one floor line, facing each other, nothing cut off,
// heads clear of the receptor rows, the background covering the whole view.
TEST_F(StageScenes, TheCastStandsOnTheFloorFacingEachOtherInsideTheView) {
  namespace L = Gloamreel::play_layout;
  const float halfH = L::kCameraSize, halfW = L::kCameraSize * 16.f / 9.f;
  const float rowsBottom = L::kReceptorHeight - 0.8f;
  for (int stage = 0; stage < 11; ++stage) {
    const std::string name = StageNames()[stage];
    SCOPED_TRACE(name);
    StageSettings* s = LoadStage(name);
    ASSERT_TRUE(s);
    h.Step(2);
    engine::GameObject* bf = s->bf.Get();
    engine::GameObject* gf = s->gf.Get();
    engine::GameObject* opp = &s->enemyAnimation->gameObject();
    ASSERT_TRUE(bf && gf && opp);
    const Box b = WorldBox(*bf), g = WorldBox(*gf), o = WorldBox(*opp);
    ASSERT_GT(b.top - b.bottom, 3.f) << "the player character shows no frame";
    ASSERT_GT(o.top - o.bottom, 3.f) << "the opponent shows no frame";
    ASSERT_GT(g.top - g.bottom, 3.f) << "the girlfriend shows no frame";
    EXPECT_NEAR(b.bottom, o.bottom, 0.01f) << "the singers stand on different floor lines";
    EXPECT_LT(o.right, g.right);
    EXPECT_LT(g.left, b.left);
    // The art draws opponents facing right and the player facing left: no mirroring needed.
    EXPECT_FALSE(bf->GetComponent<engine::SpriteRenderer>()->flipX);
    EXPECT_FALSE(opp->GetComponent<engine::SpriteRenderer>()->flipX);
    for (const auto& c : s->characters) EXPECT_FALSE(c->flipX);

    const float anchorX[2] = {s->playerCam->transform().position().x, s->enemyCam->transform().position().x};
    EXPECT_GT(anchorX[0], anchorX[1]) << "the player's anchor should lie towards the player";
    EXPECT_LE(s->playerCam->transform().position().z, -10.f);
    for (float cx : anchorX) {
      for (const Box& c : {b, g, o}) {
        EXPECT_GE(c.left, cx - halfW) << "cut off on the left with the camera at x=" << cx;
        EXPECT_LE(c.right, cx + halfW) << "cut off on the right with the camera at x=" << cx;
        EXPECT_GE(c.bottom, -halfH + 0.3f) << "feet below the bottom of the view";
        EXPECT_LE(c.top, rowsBottom) << "reaches up into the receptor rows";
      }
      const Box back = WorldBox(*engine::GameObject::Find(name + " Back"));
      const Box floor = WorldBox(*engine::GameObject::Find(name + " Floor"));
      EXPECT_LE(back.left, cx - halfW);
      EXPECT_GE(back.right, cx + halfW);
      EXPECT_GE(back.top, halfH);
      EXPECT_LE(std::min(back.bottom, floor.bottom), -halfH);
      // Feet land on the floor picture, below its top edge.
      EXPECT_LT(b.bottom, floor.top);
      EXPECT_GT(b.bottom, floor.bottom);
    }
    h.ClearLog();
  }
}

// Drives the beat clock by hand and watches the stage: every prop bops on its n-th beats, and
// bops again the next time (a bop that cannot restart leaves the prop frozen after the first).
TEST_F(StageScenes, PropsBopOnTheirBeatsAgainAndAgainAndTheCastBops) {
  for (int stage = 0; stage < 11; ++stage) {
    const std::string name = StageNames()[stage];
    SCOPED_TRACE(name);
    const Gloamreel::StageDescription* d = Gloamreel::FindStage(name);
    ASSERT_TRUE(d);
    ASSERT_GE(d->props.size(), 1u);
    ASSERT_LE(d->props.size(), 3u);
    StageSettings* s = LoadStage(name);
    ASSERT_TRUE(s);
    Gloamreel::Songdata::Initialize(120);
    h.Step();
    for (const Gloamreel::PropDescription& p : d->props) {
      SCOPED_TRACE(p.name);
      engine::GameObject* go = engine::GameObject::Find(p.name);
      ASSERT_TRUE(go);
      auto* beat = go->GetComponent<Gloamreel::ReactOnBeat>();
      ASSERT_TRUE(beat);
      ASSERT_TRUE(beat->animator && beat->animator->runtimeAnimatorController) << "the prop's controller did not load";
      EXPECT_TRUE(beat->animator->HasState(0, beat->animationName));
    }
    auto shown = [](const char* prop) {
      auto* sr = engine::GameObject::Find(prop)->GetComponent<engine::SpriteRenderer>();
      return sr->sprite ? sr->sprite->name() : std::string("(none)");
    };
    // Two rounds of every prop's beat count: each round starts its bop from the first frame.
    for (const Gloamreel::PropDescription& p : d->props) {
      SCOPED_TRACE(p.name);
      const std::string first = std::string(name) + " " + p.name + "0000";
      for (int round = 0; round < 2; ++round) {
        do {
          Beat();
          h.Step();
        } while (Gloamreel::Songdata::beatNumber % p.beatnumber != 0);
        EXPECT_EQ(shown(p.name), first) << "round " << round << " at beat " << Gloamreel::Songdata::beatNumber;
        h.Step(30);  // half a second: the bop has played out
        EXPECT_NE(shown(p.name), first) << "the bop never moved";
      }
    }
    // The singers bop every beat from their idle; the girlfriend sways to the other side.
    const bool leftBefore = s->gfAnimation->isLeft;
    Beat();
    h.Step(2);
    EXPECT_NE(s->gfAnimation->isLeft, leftBefore);
    EXPECT_NE(s->boyfriendAnimation->bfAnimator->GetCurrentAnimatorStateInfo(0).name, "Bf-Idle-static");
    EXPECT_EQ(Problems(), "");
    h.ClearLog();
  }
}

TEST_F(StageScenes, OnlyTheTrackAboutToBePlayedIsDecodedAndItLastsAsLongAsItsSong) {
  const std::vector<Song> songs = SongsOfStage(5);  // the four-track stage
  ASSERT_EQ(songs.size(), 4u);
  StageSettings* s = LoadStage("Arcade", 2);
  ASSERT_TRUE(s);
  auto* inst = s->instsWeek[2].get();
  auto* voices = s->voicesWeek[2].get();
  ASSERT_TRUE(RunUntilReady([&] { return inst->loadState() != engine::AudioDataLoadState::Loading &&
                                          voices->loadState() != engine::AudioDataLoadState::Loading; }));
  ASSERT_TRUE(inst->isLoaded()) << inst->error();
  ASSERT_TRUE(voices->isLoaded()) << voices->error();
  EXPECT_NEAR(inst->length(), songs[2].seconds, 0.05);
  EXPECT_NEAR(voices->length(), songs[2].seconds, 0.05);
  for (int t : {0, 1, 3}) {
    EXPECT_EQ(s->instsWeek[t]->loadState(), engine::AudioDataLoadState::Unloaded) << t;
    EXPECT_EQ(s->voicesWeek[t]->loadState(), engine::AudioDataLoadState::Unloaded) << t;
  }
  // Choosing another track (a restart on another song of the week) loads that one into the
  // same clips the stage handed out.
  Gloamreel::GlobalDataSfutt::currentWeekSong = 0;
  ASSERT_TRUE(RunUntilReady([&] { return s->instsWeek[0]->isLoaded() && s->voicesWeek[0]->isLoaded(); }));
  EXPECT_NEAR(s->instsWeek[0]->length(), songs[0].seconds, 0.05);
  EXPECT_EQ(s->instsWeek[1]->loadState(), engine::AudioDataLoadState::Unloaded);
}

// Going from one stage to the next, the first stage's own sheets go with it, while the sheets
// every stage shares (the cast's, the icons) stay loaded for the next: it shows the same ones.
TEST_F(StageScenes, AStagesOwnSheetsGoWithItAndTheSharedOnesStay) {
  auto sheetOf = [](const std::string& name) {
    return engine::SpriteSheet::Load(engine::AssetPaths::Resolve("sprites/" + name + ".xml"));
  };
  const std::vector<std::string> shared = {"bf", "gf", "dad", "icons"};
  ASSERT_TRUE(LoadStage("Rehearsal"));
  std::weak_ptr<engine::SpriteSheet> own = sheetOf("stage_Rehearsal"), opponent = sheetOf(StageOpponents()[0]);
  std::vector<std::weak_ptr<engine::SpriteSheet>> before;
  for (const std::string& s : shared) before.push_back(sheetOf(s));
  ASSERT_FALSE(own.expired());
  ASSERT_TRUE(LoadStage("Arcade"));
  EXPECT_TRUE(own.expired()) << "the first stage's sheet outlived it";
  EXPECT_TRUE(opponent.expired()) << "the first stage's opponent outlived it";
  for (std::size_t i = 0; i < shared.size(); ++i) {
    EXPECT_FALSE(before[i].expired()) << shared[i];
    EXPECT_EQ(sheetOf(shared[i]), before[i].lock()) << shared[i] << " was loaded again";
    EXPECT_TRUE(engine::SheetCache::Holds(engine::AssetPaths::Resolve("sprites/" + shared[i] + ".xml"))) << shared[i];
  }
  EXPECT_FALSE(engine::SheetCache::Holds(engine::AssetPaths::Resolve("sprites/stage_Rehearsal.xml")));
}

TEST_F(StageScenes, WeekOneOpensWithItsCutsceneAndOtherStagesHaveNone) {
  for (int stage = 0; stage < 11; ++stage) {
    SCOPED_TRACE(StageNames()[stage]);
    StageSettings* s = LoadStage(StageNames()[stage]);
    ASSERT_TRUE(s);
    if (stage != 1) {
      EXPECT_TRUE(s->cutVideo.empty());
      continue;
    }
    ASSERT_EQ(s->cutVideo.size(), SongsOfStage(1).size());
    ASSERT_TRUE(s->cutVideo[0]);
    EXPECT_TRUE(fs::is_regular_file(s->cutVideo[0]->originalPath())) << s->cutVideo[0]->originalPath();
    for (std::size_t t = 1; t < s->cutVideo.size(); ++t) EXPECT_FALSE(s->cutVideo[t]) << t;
  }
}

}  // namespace
