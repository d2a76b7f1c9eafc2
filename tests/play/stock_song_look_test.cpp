// A stock song played by hand with the content build, drawn headless: a song in progress with
// rating popups, the pause menu, and the game-over screen after a run of misses. The pictures
// are written next to the build ("stock_song_shots/"); the test checks the moments they show.
// It runs when asked for (GLOAMREEL_SCREENSHOTS=1) and the build has its content, e.g.
//   GLOAMREEL_SCREENSHOTS=1 ./tests/test_play --gtest_filter=Look.*
#include <cstdlib>
#include <vector>

#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "core/song_results.h"
#include "play/bf_ded.h"
#include "play/results_card.h"
#include "scenes/play_scene_art.h"
#include "play_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;

std::string ContentFolder() {
  const char* env = std::getenv("GLOAMREEL_ASSET_DIR");
  return env && *env ? env : std::string(GLOAMREEL_BUILD_DIR) + "/assets";
}

class Look : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    const char* wanted = std::getenv("GLOAMREEL_SCREENSHOTS");
    if (!wanted || std::string(wanted) != "1") GTEST_SKIP() << "screenshots not asked for (GLOAMREEL_SCREENSHOTS=1)";
    assets = ContentFolder();
    if (!engine::Files::IsFile(assets + "/songs/catalogue.json") ||
        !engine::Files::IsFile(assets + "/songs/chalk-marks/normal.json"))
      GTEST_SKIP() << "no stock content in " << assets;
    engine::AssetPaths::SetRoot(assets);
    GlobalDataSfutt::stages[0] = GlobalDataSfutt::kStockStages[0];  // the stock stage, not the test stage
    PlaySceneArt::ResetCache();
    SongCatalogue::ResetAll();  // read from the content
    engine::RendererOptions ro;
    ro.headless = true;
    ASSERT_TRUE(engine::Renderer::Init(ro));
    shots = std::string(GLOAMREEL_BUILD_DIR) + "/stock_song_shots";
    engine::Files::CreateDirectories(shots);
  }
  void TearDown() override {
    engine::Renderer::Shutdown();
    PlaySceneArt::ResetCache();
    PlayTest::TearDown();
  }
  void Shot(const std::string& name) {
    const std::string path = shots + "/" + name;
    engine::Renderer::RequestScreenshot(path);
    h.Step();
    EXPECT_TRUE(engine::Renderer::lastScreenshotOk()) << engine::Renderer::lastScreenshotError();
  }
  std::string assets, shots;
};

TEST_F(Look, ChalkMarksPlayedByHandThenPausedThenLost) {
  // Freeplay, normal difficulty, as the menus hand it over.
  GlobalDataSfutt::songNameToLoad = "Chalk Marks";
  GlobalDataSfutt::selectedDifficulty = Diffuculty::Normal;
  LoadSong::keepStatistics = false;
  LoadSong::judgementListener = [this](const NoteObject& n, const char* result) {
    judged.push_back({ms(), n.strumTime, n.type, n.mustHit, n.susNote, result});
  };
  h.LoadScene(1);
  const bool started =
      h.RunUntil([] { LoadSong* s = LoadSong::instance.Get(); return s && s->songStarted; }, 60000);
  if (!started)
    for (const auto& l : h.log()) std::fprintf(stderr, "  log: %s\n", l.text.c_str());
  ASSERT_TRUE(started) << "the song never started";

  // Press every note of the player's row up to 12.6 s on its time, holding held notes through
  // their last piece (the pieces follow their head in the lane's list).
  struct Event {
    long long at;
    KeyCode key;
    bool down;
  };
  const KeyCode keys[4] = {KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::RightArrow};
  std::vector<Event> events;
  for (int lane = 0; lane < 4; ++lane) {
    // The lane's notes in time order: those with objects, then those still waiting for one.
    std::vector<std::pair<float, bool>> list;  // time, hold piece
    for (const auto& n : song()->player1NotesObjects[lane])
      if (n) list.push_back({n->strumTime, n->susNote});
    for (const NoteRecord& r : song()->noteLanes->Waiting(true, lane)) list.push_back({r.strumTime, r.susNote});
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].second || list[i].first > 12600) continue;
      long long until = (long long)list[i].first + 60;
      for (std::size_t j = i + 1; j < list.size() && list[j].second; ++j) until = (long long)list[j].first + 10;
      events.push_back({(long long)list[i].first, keys[lane], true});
      events.push_back({until, keys[lane], false});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
  ASSERT_GE(events.size(), 8u);
  for (std::size_t i = 0; i < events.size();) {
    const long long at = events[i].at;
    while (ms() < at - 1) h.Step();
    for (; i < events.size() && events[i].at == at; ++i) {
      if (events[i].down)
        h.input().KeyDownAt(h.now() + 0.0005, events[i].key);
      else
        h.input().KeyUpAt(h.now() + 0.0005, events[i].key);
    }
    h.Step();
  }
  h.Step(8);
  Shot("song_in_progress.png");
  EXPECT_GT(stats().hitNotes, 3);
  EXPECT_EQ(stats().missedHits, 0);
  EXPECT_NE(engine::GameObject::Find("Rating"), nullptr) << "a popup on screen";

  // Pause, move the highlight to "Restart Song".
  PressAt(KeyCode::Return, ms() + 5);
  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::Return);  // the stopwatch stands still now
  h.Step();
  ASSERT_TRUE(song()->paused);
  h.RunFor(0.1);
  h.input().KeyDownAt(h.now() + 0.0005, KeyCode::DownArrow);
  h.Step();
  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::DownArrow);
  h.RunFor(0.5);
  Shot("pause_menu.png");
  EXPECT_EQ(PauseScreen::btnId, 1);

  // Back to the song, then the left key mashed at nothing: every press a miss until health is gone.
  h.input().KeyDownAt(h.now() + 0.0005, KeyCode::Return);
  h.Step();
  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::Return);
  h.Step();
  ASSERT_FALSE(song()->paused);
  for (int i = 0; i < 40 && engine::SceneManager::GetActiveScene()->buildIndex() == 1; ++i) {
    h.input().KeyDownAt(h.now() + 0.0005, KeyCode::LeftArrow);
    h.RunFor(0.05);
    h.input().KeyUpAt(h.now() + 0.0005, KeyCode::LeftArrow);
    h.RunFor(0.05);
  }
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 2) << "health ran out";
  h.RunFor(1.5);
  Shot("game_over.png");
  BfDed* ded = engine::GameObject::FindObjectOfType<BfDed>();
  ASSERT_NE(ded, nullptr);
  EXPECT_EQ(ded->SongText->text, "Song : Chalk Marks");
  EXPECT_EQ(StateOf(ded->animator.Get()), "Bf-Ded-Loop");

  // A story failure with tries left: the tries line and the lock over the skip.
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"Chalk Marks"};
  GlobalDataSfutt::currentWeekSong = 0;
  GlobalDataSfutt::weekDead = 7;
  h.LoadScene(2);
  h.RunFor(1.5);
  Shot("game_over_story.png");
  ded = engine::GameObject::FindObjectOfType<BfDed>();
  ASSERT_NE(ded, nullptr);
  EXPECT_EQ(ded->deadText->text, "Skip By Bot After : 6 Tries");
  EXPECT_TRUE(ded->lockSkipe->activeInHierarchy());
}

TEST_F(Look, ChalkMarksByTheBotUntilTheMusicStopsEndsOnTheResultsCard) {
  GlobalDataSfutt::songNameToLoad = "Chalk Marks";
  GlobalDataSfutt::selectedDifficulty = Diffuculty::Normal;
  LoadSong::keepStatistics = false;
  Player::demoMode = true;
  h.LoadScene(1);
  ASSERT_TRUE(h.RunUntil([] { LoadSong* s = LoadSong::instance.Get(); return s && s->songStarted; }, 60000));
  RunToMs(20000);
  const PlayerStat played = stats();
  song()->inst->Stop();  // the music stops: the song ends there
  ASSERT_TRUE(h.RunUntil([this] { return song()->songFinished(); }, 1000));
  h.RunFor(0.3);
  Shot("results_card.png");
  ResultsCard* card = ResultsCard::instance.Get();
  ASSERT_TRUE(card && card->showing());
  EXPECT_EQ(card->caption->text, "Chalk Marks - Normal");
  EXPECT_EQ(card->values[0]->text, std::to_string(played.currentScore));
  EXPECT_GT(played.hitNotes, 5);
}

TEST_F(Look, AStoryWeekEndsOnTheWeeksResultsCard) {
  // Week 0, one song, by the bot until the music is stopped at 15 s.
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"Chalk Marks"};
  GlobalDataSfutt::songNameToLoad = "Chalk Marks";
  GlobalDataSfutt::selectedStage = 0;
  GlobalDataSfutt::selectedDifficulty = Diffuculty::Hard;
  LoadSong::keepStatistics = false;
  WeekResults::Start();
  Player::demoMode = true;
  h.LoadScene(1);
  ASSERT_TRUE(h.RunUntil([] { LoadSong* s = LoadSong::instance.Get(); return s && s->songStarted; }, 60000));
  RunToMs(15000);
  song()->inst->Stop();
  ASSERT_TRUE(h.RunUntil([this] { return song()->songFinished(); }, 1000));
  h.RunFor(0.3);
  Shot("results_card_week.png");
  ResultsCard* card = ResultsCard::instance.Get();
  ASSERT_TRUE(card && card->showing());
  EXPECT_EQ(card->heading->text, "WEEK COMPLETE");
  EXPECT_EQ(card->caption->text, "Rehearsal - Hard");
  EXPECT_EQ(card->tracks->text, "Chalk Marks");
}

}  // namespace
}  // namespace play_test
