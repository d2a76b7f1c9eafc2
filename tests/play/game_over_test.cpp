// The game-over screen: the tries line and the lock, retry and menu, and the skip that lets the
// bot finish a story song.
#include "core/stats_file.h"
#include "engine/audio/audio_source.h"
#include "engine/io/settings.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "play/bf_ded.h"
#include "scenes/game_over_scene.h"
#include "play_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;

using engine::GameObject;

// Each test fills the static GlobalDataSfutt fields first and then opens the scene, because the
// screen reads them as it starts.
class GameOver : public PlayTest {
 protected:
  BfDed* Screen() { return GameObject::FindObjectOfType<BfDed>(); }
  // Every opening counts as one more failure: BfDed takes one off weekDead as it starts, so a test
  // must set weekDead before this call and expect one less after it.
  void OpenGameOver() {
    h.LoadScene(kGameOverScene);
    h.Step();  // BfDed starts
    ASSERT_NE(Screen(), nullptr);
  }
  // Index 0 makes "Alpha" the failed song. Stage 0 is also the stage that the skip test fills with
  // its own charts. weekDead is left alone, since each test needs its own count.
  static void StoryWeek() {
    GlobalDataSfutt::isStoryMode = true;
    GlobalDataSfutt::weekSongs = {"Alpha", "Beta"};
    GlobalDataSfutt::currentWeekSong = 0;
    GlobalDataSfutt::selectedStage = 0;
    GlobalDataSfutt::selectedDifficulty = Diffuculty::Normal;
  }
};

TEST_F(GameOver, TheSeventhStoryFailureOpensTheSkip) {
  StoryWeek();
  GlobalDataSfutt::weekDead = 7;  // as the story menu sets it
  // weekDead is set once, outside the loop, and carries over from one opening to the next: failure
  // 1 takes it from 7 to 6, and failure 7 takes it from 1 to 0.
  for (int failure = 1; failure <= 7; ++failure) {
    SCOPED_TRACE("failure " + std::to_string(failure));
    OpenGameOver();
    BfDed* ded = Screen();
    EXPECT_EQ(ded->SongText->text, "Song : Alpha");
    EXPECT_EQ(ded->ModeText->text, "Mode : Normal");
    EXPECT_EQ(engine::Adverts::interstitialRequests(), failure);
    const int left = 7 - failure;
    EXPECT_EQ(GlobalDataSfutt::weekDead, left);
    EXPECT_EQ(ded->deadText->text, "Skip By Bot After : " + std::to_string(left) + " Tries");
    // The skip opens only when no tries are left, and then the tries line and the lock go away
    // together.
    const bool open = failure == 7;
    EXPECT_EQ(ded->deadText->gameObject().activeSelf(), !open);
    EXPECT_EQ(ded->lockSkipe->activeSelf(), !open);
    // The button is pressed on every pass, locked or not. The advert count is a running total, so
    // it must still be 0 after six presses and become 1 on the seventh.
    ded->skipeBtn();
    EXPECT_EQ(engine::Adverts::rewardedRequests(), open ? 1 : 0) << "the locked skip does nothing";
  }
}

TEST_F(GameOver, TheLockLeavesTheSkipButtonsWordingClear) {
  StoryWeek();
  GlobalDataSfutt::weekDead = 7;
  OpenGameOver();
  GameObject* lock = Screen()->lockSkipe.Get();
  ASSERT_TRUE(lock && lock->activeInHierarchy());
  GameObject* button = lock->parentObject();
  // All rectangles here are canvas rectangles, so they can be compared directly. The middle is the
  // central 60 percent: a button 200 wide at x 100 keeps 140 to 260 free.
  const engine::Rect b = engine::RectTransform::Of(*button)->canvasRect();
  // The button's wording sits in its middle; the padlock (or, without the picture, the word
  // LOCKED) keeps out of it.
  const engine::Rect middle{b.x + b.width * 0.2f, b.y, b.width * 0.6f, b.height};
  int markers = 0;
  for (const auto& child : lock->children()) {
    if (child->name() != "Padlock" && child->name() != "Lock Text") continue;
    ++markers;
    const engine::Rect r = engine::RectTransform::Of(*child)->canvasRect();
    // The comparisons are strict, so a marker that merely touches the edge of the middle does not
    // count as overlapping.
    const bool overlaps = r.x < middle.x + middle.width && middle.x < r.x + r.width && r.y < middle.y + middle.height &&
                          middle.y < r.y + r.height;
    EXPECT_FALSE(overlaps) << child->name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  // Without this count the test would pass when the lock had no marker at all, as the loop would
  // then check nothing.
  EXPECT_EQ(markers, 1);
}

TEST_F(GameOver, SkipLetsTheBotFinishTheSongAndTheWeekGoesOn) {
  StoryWeek();
  // Only the first two notes belong to the player. The opponent's note at 900 must stay out of the
  // saved figures, and the 1.5 second clips outlast it.
  const std::string chart = ChartJson(120, {{true, {{300, 0}, {600, 1}}}, {false, {{900, 2}}}});
  TestStageConfig& stage = TestStage::config();
  stage.easy = stage.normal = stage.hard = {chart, chart};
  stage.insts = {TestStage::SilentClip(1.5), TestStage::SilentClip(1.5)};
  stage.voices = {TestStage::SilentClip(1.5), TestStage::SilentClip(1.5)};
  TestStage::UseForStage(0);
  // With one try left, a single opening brings the count to 0 and unlocks the skip.
  GlobalDataSfutt::weekDead = 1;
  OpenGameOver();
  ASSERT_EQ(GlobalDataSfutt::weekDead, 0);
  Screen()->skipeBtn();  // headless: the rewarded advert is watched at once
  EXPECT_EQ(engine::Adverts::rewardedRequests(), 1);
  ASSERT_TRUE(h.RunUntil([] { return LoadSong::instance.Get() != nullptr; }, 5000));
  EXPECT_TRUE(Player::demoMode) << "the bot plays the song";
  // The bot plays it through; the end of the song saves the figures and moves on to the next.
  ASSERT_TRUE(h.RunUntil([] { return GlobalDataSfutt::currentWeekSong == 1; }, 20000));
  EXPECT_FALSE(Player::demoMode) << "bot mode ends with the song";
  const PlayerStat stat = ReadStatsFile(StatsFilePath("Alpha"));
  // Two player notes at 10 points each give the score of 20.
  EXPECT_EQ(stat.hitNotes, 2);
  EXPECT_EQ(stat.missedHits, 0);
  EXPECT_EQ(stat.currentScore, 20);
  // The default of -1 tells a value that was never saved from a saved one.
  EXPECT_EQ(engine::Settings::GetInt("liveMod0", -1), 1);
  EXPECT_EQ(GlobalDataSfutt::weekDead, 7) << "a finished story song resets the tries";
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "Beta");
}

TEST_F(GameOver, RetryAndMenuPlayTheConfirmThenTheTransition) {
  for (bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "Return: retry" : "Escape: menu");
    // The menu pass ends in build index 0, so a scene must exist there. The check keeps the second
    // pass from registering it again.
    if (!engine::SceneManager::Exists(0))
      engine::SceneManager::Register(0, "Menu Stand-in", [](engine::Scene&) { GameObject::Create("Menu"); });
    OpenGameOver();
    BfDed* ded = Screen();
    // The clip is longer than the 2.81 seconds this pass runs for, so the music cannot run out
    // before the key is pressed.
    auto loop = TestStage::SilentClip(5);
    ded->dedMusic->SetClip(loop);
    h.RunFor(0.8);
    EXPECT_TRUE(ded->dedMusic->isPlaying()) << "the fall's animation starts the music";
    EXPECT_EQ(StateOf(ded->animator.Get()), "Bf-Ded-Loop");

    // Half a millisecond past the current time puts the key press inside the very next step.
    h.input().KeyDownAt(h.now() + 0.0005, retry ? KeyCode::Return : KeyCode::Escape);
    h.Step();
    h.input().KeyUpAt(h.now() + 0.0005, retry ? KeyCode::Return : KeyCode::Escape);
    EXPECT_EQ(StateOf(ded->animator.Get()), "Bf-Ded-Press");
    EXPECT_EQ(ded->dedMusic->clip(), ded->selectSound) << "the confirm sound replaces the music";
    EXPECT_FALSE(ded->transition->activeSelf());
    // The change has two stages: the transition shows within a second of the key press, and the
    // next scene is active about a second after that.
    h.RunFor(1.0);
    EXPECT_TRUE(ded->transition->activeSelf());
    EXPECT_EQ(StateOf(ded->transitionAnim.Get()), "Out");
    h.RunFor(1.01);
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->buildIndex(), retry ? 1 : 0);
    EXPECT_FALSE(Player::demoMode);
  }
}

}  // namespace
}  // namespace play_test
