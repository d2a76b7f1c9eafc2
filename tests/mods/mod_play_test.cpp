// Playing mod content through the real play scene: a mod's song with its own charts, tracks,
// opponent and custom stage (or stock stage 0 without one), its statistics saved under its
// title, a statistics row that names a mod song, a row whose song is nowhere, and a mod's week
// played through with its own stored score and resume point.
#include <filesystem>

#include "core/scene_indexes.h"
#include "core/settings_keys.h"
#include "core/song_folder.h"
#include "core/stats_file.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "mod_fixture.h"
#include "mods/mod_scan.h"
#include "mods/runtime_level_object.h"
#include "mods/stage_loader.h"
#include "play/opponent_animations.h"
#include "tests/play/play_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;
namespace fs = std::filesystem;

class ModSong : public PlayTest {
 protected:
  ModSong() : PlayTest(1.0 / 60) {}
  std::string Mod() const { return engine::Files::PersistentDataPath() + "/Mods/Market"; }

  // A mod with the character "moth" (an animation per pose, two frames each), a stage with a
  // backdrop and an animated object, and the songs asked for.
  void WriteMod() {
    const std::string m = Mod();
    mod_test::WriteMeta(m, "Market");
    std::vector<std::string> frames;
    std::vector<std::vector<std::string>> five;
    for (const char* a : {"idle", "left", "down", "up", "right"}) {
      five.push_back({});
      for (int i = 0; i < 2; ++i) {
        frames.push_back(std::string("moth ") + a + "000" + std::to_string(i));
        five.back().push_back(frames.back());
      }
    }
    mod_test::WriteCharacter(m + "/Characters/moth", mod_test::Record("moth", five), mod_test::Row(frames));
    Level stage;
    stage.levelObjects = std::vector<ExportableLevelObject>{{{-5, -3}, {1, 1}, -7, 0, false, "back.png"},
                                                            {{1, 1}, {1, 1}, 3, 0, true, "lamps.png"}};
    stage.bfPos = {3.5f, -2};
    stage.gfPos = {0.5f, -1.5f};
    stage.enemyPos = {-3.5f, -2};
    stage.bfCamPos = {0.25f, 0.5f};
    stage.enemyCamPos = {-0.25f, 0.5f};
    mod_test::WriteStage(m, "Square", stage);
    mod_test::WritePng(m + "/Stages/Square/back.png", 40, 20);
    mod_test::WriteText(m + "/Stages/Square/lamps.xml", mod_test::SheetXml("lamps.png", mod_test::Row({"glow0000", "glow0001", "glow0002"})));
    mod_test::WritePng(m + "/Stages/Square/lamps.png", 12, 4);
  }
  void Scan() { ModScan::ScanAndInstall(); }
  // Freeplay starts `title` as a row with this songPath does.
  bool Start(const std::string& title, const std::string& songPath, Diffuculty d = Diffuculty::Hard) {
    GlobalDataSfutt::isStoryMode = false;
    GlobalDataSfutt::songNameToLoad = title;
    GlobalDataSfutt::songPath = songPath;
    GlobalDataSfutt::selectedDifficulty = d;
    h.LoadScene(kPlayScene);
    return RunUntilStarted();
  }
  bool RunUntilStarted() {
    return h.RunUntil([this] { return (song() && song()->songStarted) || (song() && !song()->loadError().empty()); }, 2000) &&
           song() && song()->songStarted;
  }
  bool RunToEnd() { return h.RunUntil([this] { return song() && song()->songFinished(); }, 60 * 30); }
};

TEST_F(ModSong, PlaysItsChartAndTracksWithItsOpponentOnItsCustomStage) {
  WriteMod();
  mod_test::WriteSong(Mod(), "Lamps", mod_test::Chart("moth", 150), {"easy", "normal", "hard"}, 4, /*voices=*/true);
  mod_test::WriteText(Mod() + "/Songs/Lamps/stage.txt", "Square\n");
  Scan();
  Player::demoMode = true;
  ASSERT_TRUE(Start("Lamps", Mod())) << (song() ? song()->loadError() : "no song");
  EXPECT_EQ(song()->_song->Bpm(), 150) << "its own chart";
  EXPECT_TRUE(song()->musicClip && song()->musicClip->isLoaded());
  EXPECT_NEAR(song()->musicClip->length(), 4, 0.05) << "its own instrumental";
  EXPECT_TRUE(song()->vocalClip && song()->vocalClip->isLoaded());

  // Its stage: the base stage's cast where the stage file puts them, the objects behind them.
  StageSettings* stage = StageSettings::instance.Get();
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->characterNames, std::vector<std::string>{"dad"});
  EXPECT_EQ(stage->bf->transform().position(), (engine::Vector3{3.5f, -2, 0}));
  EXPECT_EQ(stage->gf->transform().position(), (engine::Vector3{0.5f, -1.5f, 0}));
  opponentAnimations* opponent = stage->enemyAnimation.Get();
  EXPECT_EQ(opponent->transform().position(), (engine::Vector3{-3.5f, -2, 0}));
  EXPECT_EQ(stage->playerCam->transform().position(), (engine::Vector3{0.25f, 0.5f, 0}));
  ASSERT_TRUE(StageLoader::Instance);
  ASSERT_EQ(StageLoader::Instance->objects().size(), 2u);
  auto* lamps = StageLoader::Instance->objects()[1]->GetComponent<engine::SpriteRenderer>();
  EXPECT_LT(lamps->sortingOrder, stage->gf->GetComponent<engine::SpriteRenderer>()->sortingOrder);
  EXPECT_LT(stage->gf->GetComponent<engine::SpriteRenderer>()->sortingOrder,
            opponent->GetComponent<engine::SpriteRenderer>()->sortingOrder);

  // The mod character sings, frame by frame, and the lamps bop. Before the first beat she stands
  // on her idle's first frame (not on the stage's own opponent's picture).
  EXPECT_TRUE(opponent->isCustomChar);
  ASSERT_TRUE(opponent->GetComponent<engine::SpriteRenderer>()->sprite);
  EXPECT_EQ(opponent->GetComponent<engine::SpriteRenderer>()->sprite->name(), "moth idle0000");
  ASSERT_EQ(GlobalDataSfutt::customCharacters.size(), 1u);
  EXPECT_EQ(HealthBar::instance->opponent, GlobalDataSfutt::customCharacters[0]->icons[0]);
  std::vector<std::string> sung;
  std::set<std::string> lampFrames;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        auto* sr = opponent->GetComponent<engine::SpriteRenderer>();
        const std::string name = sr->sprite ? sr->sprite->name() : "-";
        if (sung.empty() || sung.back() != name) sung.push_back(name);
        lampFrames.insert(lamps->sprite ? lamps->sprite->name() : "-");
        return song()->stopwatch.ElapsedMilliseconds() > 1500;
      },
      600));
  // The first opponent note (lane 0 at 600 ms) plays "Sing Left": moth left0000, then 0001.
  auto at = std::find(sung.begin(), sung.end(), "moth left0000");
  ASSERT_NE(at, sung.end()) << "frames shown: " << testing::PrintToString(sung);
  ASSERT_NE(at + 1, sung.end());
  EXPECT_EQ(*(at + 1), "moth left0001");
  EXPECT_TRUE(lampFrames.count("glow0002")) << "the animated object played its default animation";

  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(engine::Files::IsFile(StatsFilePath("Lamps"))) << "saved under its title, as any song's";
}

TEST_F(ModSong, WithoutAStageFileItPlaysOnStockStageZeroAndAMissingDifficultyPlaysNormal) {
  WriteMod();
  mod_test::WriteSong(Mod(), "Plain", mod_test::Chart("nobody", 140), {"normal"});
  Scan();
  ASSERT_TRUE(Start("Plain", Mod(), Diffuculty::Hard));
  EXPECT_EQ(song()->_song->Bpm(), 140);
  EXPECT_TRUE(h.LogContains("The song \"Plain\" has no hard.json: its normal chart is played"));
  StageSettings* stage = StageSettings::instance.Get();
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->characterNames, (std::vector<std::string>{"dad", "coach"})) << "stage 0's own cast";
  EXPECT_FALSE(StageLoader::Instance);
  EXPECT_FALSE(stage->enemyAnimation->isCustomChar) << "nobody of that name: \"dad\" sings";
}

TEST_F(ModSong, AStatisticsRowOfAModSongPlaysItAndOneOfNoSongSaysSo) {
  WriteMod();
  mod_test::WriteSong(Mod(), "Lamps", mod_test::Chart("moth", 150), {"normal"});
  Scan();
  ASSERT_TRUE(Start("Lamps", StatsFolder()));
  EXPECT_EQ(song()->_song->Bpm(), 150);
  EXPECT_TRUE(StageSettings::instance->enemyAnimation->isCustomChar);

  h.LoadScene(kMenuScene);
  h.Step();
  GlobalDataSfutt::currentWeekSong = 0;
  ASSERT_FALSE(Start("Gone Song", StatsFolder()));
  EXPECT_NE(song()->loadError().find("There is no song \"Gone Song\""), std::string::npos) << song()->loadError();
  EXPECT_TRUE(song()->errorPanel->activeSelf());
  h.RunFor(2);
  EXPECT_FALSE(song()->songStarted);
  EXPECT_FALSE(engine::Files::IsFile(StatsFilePath("Gone Song"))) << "no figures saved under the wrong title";
}

TEST_F(ModSong, AModSongWithAStockSongsTitleIsTheModsWhenChosenFromTheMod) {
  // The test stage holds the stock song of that title (stage 0, track 0), at 100 bpm.
  TestStage::SetSong(Chart(100, 2, {}), TestStage::SilentClip(3));
  SongCatalogue::SetGame(SongCatalogue::FromText(R"([{"title":"Lamps","stage":0,"track":0}])"));
  WriteMod();
  mod_test::WriteSong(Mod(), "Lamps", mod_test::Chart("moth", 150), {"normal"});
  Scan();
  ASSERT_TRUE(Start("Lamps", Mod()));
  EXPECT_EQ(song()->_song->Bpm(), 150) << "the mod's own song";
  EXPECT_EQ(SongFolder::OfCurrentSong().back(), Mod() + "/Songs/Lamps") << "its dialogue is looked for in its folder";
  h.LoadScene(kMenuScene);
  h.Step();
  ASSERT_TRUE(Start("Lamps", StatsFolder()));
  EXPECT_EQ(song()->_song->Bpm(), 100) << "a statistics row of that title is the stock song";
}

TEST_F(ModSong, AnOpponentWhoseSheetNoLongerDecodesGivesWayToDad) {
  WriteMod();
  mod_test::WriteSong(Mod(), "Lamps", mod_test::Chart("moth", 150), {"normal"});
  Scan();
  // After the scan read its header, the sheet is spoilt.
  fs::resize_file(Mod() + "/Characters/moth/sheet.png", 50);
  ASSERT_TRUE(Start("Lamps", Mod()));
  EXPECT_FALSE(StageSettings::instance->enemyAnimation->isCustomChar);
  EXPECT_TRUE(h.LogContains(engine::LogLevel::Error, "The opponent \"moth\" cannot be shown: \"dad\" sings instead"));
}

TEST_F(ModSong, AModWeekPlaysItsSongsInARowAndKeepsItsScoreAndResumePointUnderItsOwnKeys) {
  WriteMod();
  mod_test::WriteSong(Mod(), "One", mod_test::Chart("moth", 150), {"normal"}, 3);
  mod_test::WriteSong(Mod(), "Two", mod_test::Chart("moth", 160), {"normal"}, 3);
  mod_test::WriteWeek(Mod(), "night", "Night\nOne\nTwo");
  Scan();
  const std::string weekKey = "Market/night";
  const std::string scoreKey = settings_keys::ModWeekScoreKey(weekKey);
  const std::string resumeKey = settings_keys::ModWeekResumeKey(weekKey);
  EXPECT_EQ(scoreKey, "modWeekScore:Market/night");
  engine::Settings::SetInt(scoreKey, 50);
  // As the story menu starts the week.
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekKey = weekKey;
  GlobalDataSfutt::weekSongs = {"One", "Two"};
  GlobalDataSfutt::currentWeekSong = 0;
  GlobalDataSfutt::songNameToLoad = "One";
  GlobalDataSfutt::songPath = Mod();
  GlobalDataSfutt::selectedWeek = 11;
  GlobalDataSfutt::selectedStage = 4;
  Player::demoMode = true;
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(RunUntilStarted());
  EXPECT_EQ(song()->_song->Bpm(), 150);
  // The end of a week's song goes straight on to the next: wait for what it stores.
  ASSERT_TRUE(h.RunUntil([&] { return engine::Settings::GetInt(resumeKey, -1) == 1; }, 60 * 30));
  const int first = engine::Settings::GetInt(scoreKey, 0) - 50;
  EXPECT_GT(first, 0);
  EXPECT_EQ(engine::Settings::GetInt(resumeKey, -1), 1);
  EXPECT_FALSE(engine::Settings::HasKey("liveMod4")) << "a stock stage's resume point is left alone";
  EXPECT_FALSE(engine::Settings::HasKey("slectedWeek11"));

  // The next song of the week, in a fresh play scene.
  Player::demoMode = true;
  ASSERT_TRUE(h.RunUntil([this] { return song() && song()->songStarted; }, 2000));
  EXPECT_EQ(song()->_song->Bpm(), 160);
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "Two");
  // After the week's last song the menu scene comes back.
  ASSERT_TRUE(h.RunUntil([this] { return MenuLoaded(); }, 60 * 30));
  EXPECT_GT(engine::Settings::GetInt(scoreKey, 0), 50 + first);
  EXPECT_EQ(engine::Settings::GetInt(resumeKey, -1), 0) << "the week is done";
  EXPECT_EQ(GlobalDataSfutt::selectedWeek, 12) << "the story menu opens on the next entry";
  EXPECT_TRUE(engine::Files::IsFile(StatsFilePath("One")));
  EXPECT_TRUE(engine::Files::IsFile(StatsFilePath("Two")));

  // Left during its second song, the week resumes there.
  engine::Settings::SetInt(resumeKey, 1);
  GlobalDataSfutt::currentWeekSong = 0;
  GlobalDataSfutt::songNameToLoad = "One";
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(RunUntilStarted());
  EXPECT_EQ(song()->_song->Bpm(), 160);
}

}  // namespace
}  // namespace play_test
