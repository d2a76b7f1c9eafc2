// The stock songs through the real play scene: a title chosen in freeplay plays on its stage
// with the chart, audio and opponent the catalogue gives it.
#include "core/diffuculty.h"
#include "engine/anim/animator.h"
#include "engine/video/video_player.h"
#include "play/countdown.h"
#include "play/cutscene_player.h"
#include "play/dialogue_box.h"
#include "play/opponent_animations.h"
#include "scenes/play_scene.h"
#include "stages_test_support.h"

using namespace stages_test;
using namespace Gloamreel;

namespace {

class StagePlay : public StageTest {};

TEST_F(StagePlay, EveryTitleMapsToItsStageAndTrack) {
  const std::vector<Song> songs = Catalogue();
  ASSERT_EQ(songs.size(), 31u);
  for (const Song& s : songs) {
    const CatalogueRow* row = SongCatalogue::Game().Find(s.title);
    ASSERT_TRUE(row) << s.title;
    EXPECT_EQ(row->stage, s.stage) << s.title;
    EXPECT_EQ(row->track, s.track) << s.title;
  }
}

// The last song of a stage (the track index the play scene must not confuse with the first), at
// hard, through to the start of the music: on the one-track stage where the generic opponent
// sings, a three-track stage whose first song is the generic opponent's, the four-track stage
// and the two-track stage. (Every stage's wiring of charts and clips is checked in the stage
// scene tests without playing.)
TEST_F(StagePlay, ALastTrackPlaysWithItsOwnChartClipsAndOpponent) {
  for (int stage : {0, 1, 5, 8}) {
    const std::vector<Song> songs = SongsOfStage(stage);
    ASSERT_FALSE(songs.empty());
    const Song& song = songs.back();
    SCOPED_TRACE(song.title);
    GlobalDataSfutt::isStoryMode = false;
    GlobalDataSfutt::songNameToLoad = song.title;
    GlobalDataSfutt::selectedDifficulty = Diffuculty::Hard;
    h.LoadScene(kPlayScene);
    ASSERT_TRUE(RunUntilReady([] { return LoadSong::instance && LoadSong::instance->songStarted; }))
        << "the song never started\n" << Problems();
    LoadSong* play = LoadSong::instance.Get();
    StageSettings* s = StageSettings::instance.Get();
    ASSERT_TRUE(s);
    EXPECT_EQ(GlobalDataSfutt::selectedStage, stage);
    EXPECT_EQ(GlobalDataSfutt::currentWeekSong, song.track);
    EXPECT_EQ(play->musicClip, s->instsWeek[song.track]);
    EXPECT_TRUE(play->musicClip->isLoaded());
    EXPECT_NEAR(play->musicClip->length(), song.seconds, 0.05);
    EXPECT_TRUE(h.LogContains("Checking for and applying " + song.player2 + ". Result is True"));
    // The opponent on stage is the one the chart names, drawn by its own clips and icons.
    const auto& chosen = s->charactersDictionary.at(song.player2);
    EXPECT_EQ(s->enemyAnimation->enemyAnimator->runtimeAnimatorController, chosen->overrideAnimator);
    ASSERT_TRUE(HealthBar::instance);
    EXPECT_EQ(HealthBar::instance->opponent, chosen->icon);
    EXPECT_EQ(HealthBar::instance->opponentDed, chosen->deadIcon);
    // The hard chart was generated: the player's row has notes waiting (the near ones as
    // objects, the rest as records).
    std::size_t notes = 0;
    for (int lane = 0; lane < 4; ++lane)
      notes += play->player1NotesObjects[std::size_t(lane)].size() + play->noteLanes->waiting(true, lane);
    EXPECT_GT(notes, 20u);
    for (const auto& l : h.log())
      EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
    h.ClearLog();
  }
}

// Story mode, week 1, first song: the week's cutscene plays full screen, then the song's own
// dialogue (its portraits, its theme tune), read through with Return; the countdown and the
// music come only after it.
TEST_F(StagePlay, WeekOneOpensWithItsCutsceneThenItsDialogueBeforeTheMusic) {
  std::vector<std::string> week;
  for (const Song& s : SongsOfStage(1)) week.push_back(s.title);
  GlobalDataSfutt::isStoryMode = true;
  GlobalDataSfutt::selectedStage = 1;
  GlobalDataSfutt::selectedWeek = 1;
  GlobalDataSfutt::weekSongs = week;
  GlobalDataSfutt::currentWeekSong = 0;
  GlobalDataSfutt::songNameToLoad = week[0];
  GlobalDataSfutt::selectedDifficulty = Diffuculty::Normal;
  h.LoadScene(kPlayScene);
  ASSERT_TRUE(RunUntilReady([] { return CutscenePlayer::instance && CutscenePlayer::instance->playing(); }))
      << "no cutscene started\n" << Problems();
  engine::VideoPlayer* video = CutscenePlayer::instance->videoPlayer.Get();
  ASSERT_TRUE(video && video->clip());
  EXPECT_EQ(video->clip()->name(), "backyard_arrival");
  const double cutsceneAt = h.now();
  EXPECT_FALSE(LoadSong::instance->songStarted);
  ASSERT_TRUE(RunUntilReady([] { return DialogueBox::Instance && DialogueBox::Instance->inDialogue; }, 60))
      << Problems();
  // Eight seconds of video, then the dialogue, which waits for the player.
  EXPECT_NEAR(h.now() - cutsceneAt, 8.0, 0.5);
  EXPECT_FALSE(CutscenePlayer::instance->playing());
  DialogueBox* box = DialogueBox::Instance.Get();
  EXPECT_EQ(box->senteces.size(), 7u);
  EXPECT_EQ(box->shownCharacter(), "dad-smug") << "the song folder's own portrait";
  EXPECT_EQ(box->portrait->sprite, box->portraitsDictionary["dad-smug"]);
  EXPECT_TRUE(RunUntilReady([&] { return box->song->isPlaying(); })) << "the theme tune plays";
  EXPECT_EQ(box->song->clip(), box->bgSong);
  h.RunFor(5);
  EXPECT_FALSE(LoadSong::instance->songStarted);
  EXPECT_FALSE(LoadSong::instance->countdown->hasCoundDownStarted);
  for (int line = 0; line < 7 && box->inDialogue; ++line) {
    ASSERT_TRUE(h.RunUntil([&] { return box->hasTextBeenWritten; }, 600));
    h.RunFor(0.3);
    h.input().KeyDownAt(h.now() + 0.001, engine::KeyCode::Return);
    h.input().KeyUpAt(h.now() + 0.05, engine::KeyCode::Return);
    h.Step(4);
  }
  EXPECT_FALSE(box->inDialogue);
  const double endedAt = h.now();
  ASSERT_TRUE(RunUntilReady([] { return LoadSong::instance && LoadSong::instance->songStarted; }, 60))
      << Problems();
  // The box goes away (a quarter of a second), then four beats of countdown at 104 per minute.
  EXPECT_NEAR(h.now() - endedAt, 0.25 + 4 * 60.0 / 104, 0.1);
  EXPECT_FALSE(box->song->isPlaying());
}

}  // namespace
