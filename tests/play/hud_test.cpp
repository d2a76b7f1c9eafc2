// The HUD: health clamped once a frame, the icons, game over, the score line and its accuracy,
// the song label and the time left.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "play_test_support.h"

namespace play_test {
namespace {
using namespace Gloamreel;

// Builds a health bar by hand on a bare canvas, so these tests need neither a chart nor the play
// scene.
class Hud : public PlayTest {
 protected:
  Hud() : PlayTest(1.0 / 60) {
    auto* canvas = engine::GameObject::Create("HUD");
    canvas->AddComponent<engine::Canvas>();
    bar = canvas->AddComponent<HealthBar>();
    auto icon = [&](const char* name) {
      auto* go = engine::GameObject::Create(name, &canvas->transform());
      return go->AddComponent<engine::Image>();
    };
    bar->playerIcon = icon("player");
    bar->opponentIcon = icon("opponent");
    // Each sprite has its own size, from 10 to 13, so the size of an icon's rectangle also tells
    // which sprite it shows.
    auto sprite = [](int size) { return engine::Sprite::FromTexture(engine::Texture::Solid(size, size, 0xFFFFFFFF)); };
    bar->bf = sprite(10);
    bar->bfDed = sprite(11);
    bar->opponent = sprite(12);
    bar->opponentDed = sprite(13);
    auto* score = engine::GameObject::Create("score", &canvas->transform());
    bar->scoreText = score->AddComponent<engine::Text>();
    auto* label = engine::GameObject::Create("label", &canvas->transform());
    bar->songText = label->AddComponent<engine::Text>();
    // The first step comes last so that the bar starts with all its icons, sprites and texts in
    // place.
    h.Step();
  }
  // The scene owns the bar, so this pointer is no longer valid once another scene replaces it.
  HealthBar* bar = nullptr;
};

TEST_F(Hud, HealthIsClampedOncePerFrameNotAtEachChange) {
  bar->hp = 98;
  bar->AddHp(5);  // a Sick hit
  EXPECT_EQ(bar->hp, 103);
  h.Step();
  EXPECT_EQ(bar->hp, 100);

  // Clamping at each change would cut 103 to 100 and leave 95 after the miss. Clamping at the step
  // leaves 98.
  bar->hp = 98;
  bar->AddHp(5);
  bar->SubtractHp(5);  // a miss before the display step
  h.Step();
  EXPECT_EQ(bar->hp, 98);

  // The same at the low end: health passes through -2 and returns to 3 before the step, so the dip
  // neither counts as 0 nor ends the song.
  bar->hp = 3;
  bar->SubtractHp(5);
  bar->AddHp(5);
  h.Step();
  EXPECT_EQ(bar->hp, 3);
  // Called without an amount, the two are not equal: starting from 3 they end at 0, so the default
  // loss is 3 more than the default gain.
  bar->AddHp();
  bar->SubtractHp();
  EXPECT_EQ(bar->hp, 0);
}

TEST_F(Hud, IconsShowWhoIsLosing) {
  struct Case {
    int hp;
    bool playerLosing, opponentLosing;
  };
  // Both limits are exclusive: the player is losing below 30 and the opponent above 70, so 30 and
  // 70 themselves show the normal icons. Zero is left out because it would end the song.
  for (const Case& c : {Case{29, true, false}, Case{30, false, false}, Case{70, false, false}, Case{71, false, true},
                        Case{100, false, true}, Case{1, true, false}}) {
    SCOPED_TRACE(c.hp);
    bar->hp = c.hp;
    h.Step();
    EXPECT_EQ(bar->playerIcon->sprite, c.playerLosing ? bar->bfDed : bar->bf);
    EXPECT_EQ(bar->opponentIcon->sprite, c.opponentLosing ? bar->opponentDed : bar->opponent);
    // The icon's rectangle takes the shown sprite's size.
    EXPECT_EQ(bar->playerRec->sizeDelta.x, bar->playerIcon->sprite->rect().width);
  }
}

TEST_F(Hud, HealthAtZeroEndsTheSongWithTheGameOverScene) {
  engine::SceneManager::Register(2, "Stand-in Game Over", [](engine::Scene&) { engine::GameObject::Create("Game Over Marker"); });
  // The bar goes with the play scene once the game-over scene replaces it: watch it by Ref.
  engine::Ref<HealthBar> watched = bar;
  bar->hp = 4;
  bar->SubtractHp(5);
  h.Step();  // the bar sees its health at 0 and asks for the game-over scene
  // The scene change is only requested in the step before, so it takes this one for the old scene
  // and its bar to go.
  h.Step();
  EXPECT_EQ(watched.Get(), nullptr);
  EXPECT_NE(engine::GameObject::Find("Game Over Marker"), nullptr);
}

TEST(ScoreLine, AccuracyIsTheShareOfSickRatingsToTwoDecimals) {
  struct Case {
    int sick, judged;
    const char* accuracy;
  };
  // Trailing zeros are dropped, so 7 of 8 reads 87.5 and not 87.50. With nothing judged the
  // accuracy is 0, with no division by zero.
  for (const Case& c : {Case{0, 0, "0"}, Case{2, 3, "66.67"}, Case{1, 1, "100"}, Case{7, 8, "87.5"}, Case{1, 3, "33.33"},
                        Case{0, 5, "0"}, Case{1, 7, "14.29"}, Case{2, 7, "28.57"}}) {
    PlayerStat s;
    s.totalSickHits = c.sick;
    s.totalNoteHits = c.judged;
    EXPECT_EQ(HealthBar::ScoreLine(s), std::string("Score: 0 Accuracy: ") + c.accuracy + "% Combo: 0 (0) Misses: 0");
  }
  PlayerStat s;
  s.currentScore = -15;
  s.currentSickCombo = 4;
  s.highestSickCombo = 9;
  s.missedHits = 3;
  s.totalNoteHits = 3;
  EXPECT_EQ(HealthBar::ScoreLine(s), "Score: -15 Accuracy: 0% Combo: 4 (9) Misses: 3");
}

TEST_F(Hud, TheScoreLineStaysWhileTheHumanPlaysTheOpponent) {
  bar->playerOneStats.currentScore = 10;
  bar->UpdateScoringInfo();
  EXPECT_EQ(bar->scoreText->text, "Score: 10 Accuracy: 0% Combo: 0 (0) Misses: 0");
  // While the human plays the opponent, player one's figures are not the human's, so the update
  // leaves the old text standing even though the score is now 20.
  Player::playAsEnemy = true;
  bar->playerOneStats.currentScore = 20;
  bar->UpdateScoringInfo();
  EXPECT_EQ(bar->scoreText->text, "Score: 10 Accuracy: 0% Combo: 0 (0) Misses: 0");
  Player::demoMode = true;  // the bot playing: the line follows again
  bar->UpdateScoringInfo();
  EXPECT_EQ(bar->scoreText->text, "Score: 20 Accuracy: 0% Combo: 0 (0) Misses: 0");
}

TEST_F(Hud, TheSongLabelNamesTheModeAndTitle) {
  GlobalDataSfutt::selectedDifficulty = Diffuculty::Hard;
  GlobalDataSfutt::songNameToLoad = "Free Song";
  EXPECT_EQ(HealthBar::SongLabel(), "Mode:Hard, Song:Free Song");
  // In story mode the title comes from weekSongs at currentWeekSong, and songNameToLoad, still
  // "Free Song" here, is ignored.
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::weekSongs = {"First", "Second"};
  GlobalDataSfutt::currentWeekSong = 1;
  GlobalDataSfutt::selectedDifficulty = Diffuculty::Easy;
  EXPECT_EQ(HealthBar::SongLabel(), "Mode:Easy, Song:Second");
}

TEST(TimeLeft, MinutesAndSecondsWithoutPadding) {
  struct Case {
    double length, position;
    const char* text;
  };
  // Whole hours are dropped: 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as 2:5.
  // Fractions are cut towards zero, so 60.5 seconds left reads 1:0 and a position 1.5 seconds past
  // the end reads 0:-1.
  for (const Case& c : {Case{61, 0, "1:1"}, Case{10, 0, "0:10"}, Case{125.4, 0, "2:5"}, Case{100, 39.5, "1:0"},
                        Case{100, 99.9994, "0:0"}, Case{3725, 0, "2:5"}, Case{90, 91.5, "0:-1"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SongTimeBar::TimeText(SongTimeBar::TimeLeft(c.length, c.position)), c.text);
  }
  // Each side goes to the millisecond first.
  EXPECT_EQ(SongTimeBar::TimeLeft(1.0004, 0.0006).count(), 999);
}

class TimeBarInScene : public PlayTest {};

TEST_F(TimeBarInScene, TheTimeBarFollowsTheMusic) {
  // The 75 is the length of the music in seconds, which the slider takes as its maximum.
  Play(Chart(120, 2, {}), 75);
  ASSERT_TRUE(RunUntilStarted());
  h.Step();
  auto* timeBar = engine::GameObject::FindObjectOfType<SongTimeBar>();
  ASSERT_NE(timeBar, nullptr);
  EXPECT_FLOAT_EQ(timeBar->timeBar->maxValue(), 75);
  // At 14.5 seconds there are 60.5 left, half a second from either change of the text, so a small
  // timing difference cannot alter it.
  ASSERT_TRUE(RunUntilStopwatch(14500));
  EXPECT_EQ(timeBar->timeText->text, "1:0");
  EXPECT_NEAR(timeBar->timeBar->value(), Songdata::songPosition, 0.002);
}

}  // namespace
}  // namespace play_test
