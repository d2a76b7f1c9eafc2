// Pressing lanes in the real play scene: the hit window, the ratings, ghost tapping, early
// presses, holds, close notes, playing as the opponent, bot mode and the gamepad binding.
#include "play_test_support.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"

namespace play_test {
namespace {

using namespace Gloamreel;

// The one note of most tests here: the player's side, lane 0, due at 1000 ms. Press times are
// therefore read as offsets from 1000.
const std::string kOneNote = ChartJson(120, {{true, {{1000, 0}}}});

class Judging : public PlayTest {};

// Each case plays the one-note song afresh and presses once, d ms before the note is due: d = 135
// presses at 865 and d = -135 at 1135, and both must hit. One millisecond further out on either
// side must leave the note to be missed.
TEST_F(Judging, HitWindowIncludesBothEndsAt135Milliseconds) {
  // d > 0 is early. Ghost tapping on, so a press outside the window leaves no judgement of its own.
  struct Case {
    int d;
    bool hits;
  } cases[] = {{135, true}, {-135, true}, {136, false}, {-136, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("d = " + std::to_string(c.d));
    // The list gathers judgements across songs within one test, so each round has to empty it or
    // the size checks would count the round before.
    judged.clear();
    // With ghost tapping off, the press at 864 would be charged as a miss of its own and the
    // single-miss count below would no longer hold.
    GlobalDataSfutt::ghostTapping = true;
    StartSong(kOneNote);
    PressAt(KeyCode::LeftArrow, 1000 - c.d);
    ReleaseAt(KeyCode::LeftArrow, 1000 - c.d + 5);
    // 1200 lies beyond 1136, the moment an untouched note is given up, so both outcomes are
    // settled by now.
    RunToMs(1200);
    ASSERT_FALSE(judged.empty());
    if (c.hits) {
      ASSERT_EQ(judged.size(), 1u);
      EXPECT_NE(judged[0].result, "Miss");
      // A judgement carries the song time at which it was made, not the time the note was due: 865
      // for d = 135.
      EXPECT_EQ(judged[0].ms, 1000 - c.d);
      EXPECT_EQ(stats().hitNotes, 1);
      EXPECT_EQ(stats().missedHits, 0);
    } else {
      // The note scrolls past and is missed when 136 ms late.
      EXPECT_EQ(Count("Miss"), 1);
      // For d = -136 the press falls on this very frame, and the note must still count as missed
      // rather than hit.
      EXPECT_EQ(judged.back().ms, 1136);
      EXPECT_EQ(stats().hitNotes, 0);
    }
  }
}

// The table stands on both sides of each limit: Sick up to 58 ms off, Good from 59, Bad from 92 to
// 125, and from 126 the lowest rating. Early and late count alike. Health starts at 50, so the hp
// column reads as +5, +2, +1 and -2, and the lowest rating also drops the combo to 0.
TEST_F(Judging, RatingLimitsAndWhatEachRatingDoes) {
  struct Case {
    int off;  // ms late (negative: early)
    const char* rating;
    int hp, combo, sick, score;
  } cases[] = {
      {58, "Sick", 55, 1, 1, 10}, {-58, "Sick", 55, 1, 1, 10}, {59, "Good", 52, 1, 0, 5}, {-91, "Good", 52, 1, 0, 5},
      {92, "Bad", 51, 1, 0, 1},   {125, "Bad", 51, 1, 0, 1},   {-125, "Bad", 51, 1, 0, 1}, {126, "Shit", 48, 0, 0, 0},
      {-126, "Shit", 48, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rating) + " at " + std::to_string(c.off));
    judged.clear();
    StartSong(kOneNote);
    // Fetched anew each round, because every StartSong brings its own scene objects.
    engine::Animator* splash = song()->player1NotesSplashAnimators[0].Get();
    ASSERT_NE(splash, nullptr);
    // A splash flips this flag rather than setting it, so only a comparison with the value before
    // the press can tell whether one was fired.
    const bool splashBefore = splash->GetBool("Hit");
    PressAt(KeyCode::LeftArrow, 1000 + c.off);
    ReleaseAt(KeyCode::LeftArrow, 1000 + c.off + 1);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0].result, c.rating);
    EXPECT_NE(engine::GameObject::Find("Rating"), nullptr) << "a popup shows the rating";
    h.Step();  // the health bar clamps and shows
    EXPECT_EQ(hud()->hp, c.hp);
    EXPECT_EQ(stats().currentSickCombo, c.combo);
    // With a single note played, the best combo can only equal the current one, so one table
    // column serves both checks.
    EXPECT_EQ(stats().highestSickCombo, c.combo);
    EXPECT_EQ(stats().totalSickHits, c.sick);
    EXPECT_EQ(stats().currentScore, c.score);
    EXPECT_EQ(stats().hitNotes, 1) << "a Shit hit still counts as hit";
    EXPECT_EQ(stats().totalNoteHits, 1);
    // Sick is the one rating that flips the splash flag; the others must leave it as it was.
    EXPECT_EQ(splash->GetBool("Hit"), std::string(c.rating) == "Sick" ? !splashBefore : splashBefore);
    EXPECT_TRUE(song()->player1NotesObjects[0].empty()) << "the note left play";
  }
}

// The only note is in lane 0, so pressing lane 1 finds nothing to hit at any distance. Ghost
// tapping decides whether that is free or costs a miss and 5 points; health stays at 50 in both
// cases, unlike an early press on a lane that has a note coming.
TEST_F(Judging, EmptyLanePressWithGhostTappingOnAndOff) {
  const std::string chart = ChartJson(120, {{true, {{1500, 0}}}});  // lane 1 (down) stays empty
  for (bool ghost : {true, false}) {
    SCOPED_TRACE(ghost ? "ghost tapping on" : "ghost tapping off");
    judged.clear();
    GlobalDataSfutt::ghostTapping = ghost;
    StartSong(chart);
    // A list with this one clip leaves no doubt which clip a miss must play, so the pointer can be
    // compared below.
    auto miss = TestStage::SilentClip(0.5);
    song()->noteMissClip = {miss};
    // A copy, not a reference, so it keeps the figures from before the press.
    const PlayerStat before = stats();
    PressAt(KeyCode::DownArrow, 400);
    engine::Animator* receptor = song()->player1NotesAnimators[1].Get();
    EXPECT_EQ(StateOf(receptor), "Pressed");
    ReleaseAt(KeyCode::DownArrow, 420);
    // The receptor follows the key whether or not the press was judged, so both rounds expect the
    // same two states.
    EXPECT_EQ(StateOf(receptor), "Normal");
    EXPECT_EQ(hud()->hp, 50) << "an empty lane never costs health";
    EXPECT_EQ(engine::GameObject::Find("Rating"), nullptr) << "no popup";
    if (ghost) {
      EXPECT_TRUE(judged.empty());
      EXPECT_EQ(stats().currentScore, before.currentScore);
      EXPECT_EQ(stats().missedHits, 0);
      EXPECT_EQ(stats().totalNoteHits, 0);
      EXPECT_FALSE(song()->voices->mute());
      EXPECT_FALSE(song()->oopsSource->isPlaying());
    } else {
      ASSERT_EQ(judged.size(), 1u);
      EXPECT_EQ(judged[0].result, "Miss");
      EXPECT_FALSE(judged[0].mustHit) << "judged against the lane's placeholder";
      // The score starts at 0 and is allowed to go below it.
      EXPECT_EQ(stats().currentScore, -5);
      EXPECT_EQ(stats().currentSickCombo, 0);
      EXPECT_EQ(stats().missedHits, 1);
      // The total counts misses as well as hits, so it rises here although no note was touched.
      EXPECT_EQ(stats().totalNoteHits, 1);
      EXPECT_TRUE(song()->voices->mute()) << "the singer goes quiet";
      EXPECT_TRUE(song()->oopsSource->isPlaying());
      EXPECT_EQ(song()->oopsSource->clip(), miss);
    }
  }
}

// The press at 800 is 200 ms early, outside the 135 ms window, and is charged at once without
// using up the note. The test needs ghost tapping off, which it does not set itself: with it on,
// such a press leaves no judgement.
TEST_F(Judging, EarlyPressCostsAMissAndTheNoteStaysHittable) {
  StartSong(kOneNote);
  engine::Animator* bf = GiveBoyfriendStates();
  PressAt(KeyCode::LeftArrow, 800);
  ReleaseAt(KeyCode::LeftArrow, 820);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].result, "Miss");
  EXPECT_TRUE(judged[0].mustHit) << "charged against the note on its way";
  EXPECT_EQ(StateOf(bf), "BF Sing Left Miss");
  EXPECT_NE(engine::GameObject::Find("Rating"), nullptr) << "a Shit popup";
  // Five health lost, where a press on a lane with no note at all costs none.
  EXPECT_EQ(hud()->hp, 45);
  EXPECT_TRUE(song()->voices->mute());
  EXPECT_EQ(song()->player1NotesObjects[0].size(), 1u) << "the note stays in play";

  // The same note is now hit on time; the earlier miss must not have marked it as spent.
  PressAt(KeyCode::LeftArrow, 1000);
  ASSERT_EQ(judged.size(), 2u);
  EXPECT_EQ(judged[1].result, "Sick");
  EXPECT_EQ(StateOf(bf), "BF Sing Left");
  EXPECT_FALSE(song()->voices->mute()) << "a hit brings the vocals back";
  h.Step();
  // 45 after the miss, plus 5 for the Sick hit.
  EXPECT_EQ(hud()->hp, 50);
  EXPECT_EQ(stats().missedHits, 1);
  EXPECT_EQ(stats().hitNotes, 1);
  // One press charged as a miss and one hit: the note was due once but is counted twice.
  EXPECT_EQ(stats().totalNoteHits, 2);
}

// A hold is a head note followed by separate pieces, one per step, each judged on its own. Both
// rounds take the head and the piece at 1125; they differ in whether the key is still down at 1250
// and 1375.
TEST_F(Judging, HoldPiecesAreHitWhileHeldAndMissedOneByOneAfterAnEarlyRelease) {
  // 120 bpm: a step is 125 ms, so 400 ms of hold makes pieces at 1125, 1250 and 1375.
  const std::string chart = ChartJson(120, {{true, {{1000, 2, 400}}}});
  for (bool releaseEarly : {false, true}) {
    SCOPED_TRACE(releaseEarly ? "released at 1200" : "held through");
    judged.clear();
    StartSong(chart);
    engine::Animator* bf = GiveBoyfriendStates();
    // The head plus three pieces: 400 ms of hold has room for three whole steps of 125 ms.
    ASSERT_EQ(song()->player1NotesObjects[2].size(), 4u);
    PressAt(KeyCode::UpArrow, 1000);
    if (releaseEarly) ReleaseAt(KeyCode::UpArrow, 1200);
    // In the early-release round the clock has already passed 1130, so the pose seen is the one
    // still held around 1200.
    RunToMs(1130);
    EXPECT_EQ(StateOf(bf), "BF Sing Up") << "each piece sings";
    // Far enough for the last miss: the piece due at 1375 is given up at 1511.
    RunToMs(1600);
    if (!releaseEarly) ReleaseAt(KeyCode::UpArrow, 1700);
    std::vector<std::pair<std::string, long long>> got;
    // Results are kept with their times, so the comparison also catches a piece judged at the
    // wrong moment.
    for (const Judged& j : judged) got.push_back({j.result, j.ms});
    std::vector<std::pair<std::string, long long>> want;
    if (releaseEarly)
      want = {{"Sick", 1000}, {"Hold", 1125}, {"Miss", 1386}, {"Miss", 1511}};
    else
      want = {{"Sick", 1000}, {"Hold", 1125}, {"Hold", 1250}, {"Hold", 1375}};
    // Missed pieces wait out the whole window like any note: 1250 + 136 = 1386 and 1375 + 136 =
    // 1511. The release at 1200 itself adds no judgement.
    EXPECT_EQ(got, want);
    // Pieces bring no score, combo or popups of their own; missed ones cost as misses.
    EXPECT_EQ(stats().hitNotes, 1);
    EXPECT_EQ(stats().currentSickCombo, releaseEarly ? 0 : 1);
    // The head earns 10 and each missed piece takes 5, so two misses bring the score back to 0.
    EXPECT_EQ(stats().currentScore, releaseEarly ? 0 : 10);
    EXPECT_EQ(stats().missedHits, releaseEarly ? 2 : 0);
    // Comparing the test with releaseEarly checks both ways: she must cry after the misses and
    // must not when all pieces were held.
    EXPECT_EQ(StateOf(StageSettings::instance->gfAnimation->gfAnimator.Get()) == "Gf-Cry", releaseEarly)
        << "the girlfriend cries over the pieces let pass";
  }
}

// At 1004 both notes are inside the window, one 4 ms late and the other 6 ms early. The press must
// take the one due first, leaving the second for a new press.
TEST_F(Judging, TwoNotesTenMillisecondsApartNeedTwoPresses) {
  const std::string chart = ChartJson(120, {{true, {{1000, 3}, {1010, 3}}}});
  StartSong(chart);
  PressAt(KeyCode::RightArrow, 1004);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].strumTime, 1000);
  EXPECT_EQ(song()->player1NotesObjects[3].size(), 1u) << "one press hits only the earlier";
  // The key has to come up first, since a lane is judged on a fresh press; a key kept down would
  // not be a second one.
  ReleaseAt(KeyCode::RightArrow, 1006);
  PressAt(KeyCode::RightArrow, 1012);
  ASSERT_EQ(judged.size(), 2u);
  EXPECT_EQ(judged[1].strumTime, 1010);
  EXPECT_EQ(stats().hitNotes, 2);
  // Both presses are within 58 ms, so the combo runs on to 2.
  EXPECT_EQ(stats().highestSickCombo, 2);
}

// The arrow key and Q both drive lane 0. Pressed within one frame they must act as a single press,
// or the second would be judged on a lane the first had already emptied.
TEST_F(Judging, BothBindingsOnOneFrameJudgeTheNoteOnce) {
  StartSong(kOneNote);
  // Stops one frame short of the note, so that the single step below lands on 1000 with both keys
  // in it.
  h.RunUntil([&] { return ms() >= 999; });
  // Frames last 1 ms; half a millisecond ahead puts the event inside the next one.
  h.input().KeyDownAt(h.now() + 0.0005, KeyCode::LeftArrow);
  h.input().KeyDownAt(h.now() + 0.0005, KeyCode::Q);
  h.Step();
  EXPECT_EQ(judged.size(), 1u);
  EXPECT_EQ(stats().hitNotes, 1);
  EXPECT_EQ(stats().totalNoteHits, 1);
  EXPECT_EQ(stats().currentScore, 10);
}

// Hits and misses of row two are judged but must leave health alone, while misses still count in
// the statistics.
TEST_F(Judging, PlayingAsTheOpponentNeverLowersHealth) {
  // Row two's notes are the human's now; row one's play themselves and are rated.
  Player::playAsEnemy = true;
  const std::string chart =
      ChartJson(120, {{false, {{600, 0}, {900, 1}, {1200, 2}, {1500, 3}}}, {true, {{2100, 0}, {2300, 1}}}});
  StartSong(chart);
  const std::string scoreLine = hud()->scoreText->text;
  PressAt(KeyCode::Q, 600);                   // hits the opponent's first note
  PressAt(KeyCode::LeftArrow, 700);           // primary keys do nothing in this mode
  // The nearest note left in row two is due at 900, 150 ms away and so out of the window.
  PressAt(KeyCode::W, 750);                   // nothing in reach: always a miss for row two
  // The lowest value is sampled on every frame, because row one's later hits raise health and
  // would hide a dip from a check made only at the end.
  int lowest = hud()->hp;
  h.RunUntil([&] {
    lowest = std::min(lowest, hud()->hp);
    return ms() >= 2500;
  });
  EXPECT_GE(lowest, 50);
  // The notes at 900, 1200 and 1500 are given up at 1036, 1336 and 1636, all before the run stops
  // at 2500.
  EXPECT_EQ(Count("Miss"), 4) << "the press at 750 and three opponent notes let pass";
  EXPECT_EQ(stats().missedHits, 4);
  EXPECT_EQ(stats().hitNotes, 2) << "only row one's automatic hits are rated";
  // Two automatic Sick hits at 10 each, less four misses at 5 each. The human's own hit at 600
  // brings no points.
  EXPECT_EQ(stats().currentScore, 20 - 20);
  EXPECT_EQ(hud()->scoreText->text, scoreLine) << "the score line stays as it was";
}

// The first two notes belong to row one and the last two to row two. In plain bot mode both rows
// play themselves. With playAsEnemy row two is left to the human, whose keys are ignored, so its
// notes at 1000 and 1200 go by as misses.
TEST_F(Judging, BotModeWithAndWithoutPlayingAsTheOpponent) {
  const std::string chart = ChartJson(120, {{true, {{600, 0}, {800, 1}}}, {false, {{1000, 2}, {1200, 3}}}});
  for (bool asEnemy : {false, true}) {
    SCOPED_TRACE(asEnemy ? "bot and playAsEnemy" : "bot");
    judged.clear();
    Player::demoMode = true;
    Player::playAsEnemy = asEnemy;
    StartSong(chart);
    PressAt(KeyCode::LeftArrow, 300);  // no input is read in bot mode
    PressAt(KeyCode::Q, 320);
    RunToMs(605);
    EXPECT_EQ(StateOf(song()->player1NotesAnimators[0].Get()), "Hit");
    // The hit came at 600, so the receptor is due back at 750; 760 leaves a small margin.
    RunToMs(760);
    EXPECT_EQ(StateOf(song()->player1NotesAnimators[0].Get()), "Normal") << "back after 0.15 s in bot mode";
    RunToMs(1500);
    // The statistics count row one's hits only, whereas the Sick count below includes both rows,
    // hence 2 against 4.
    EXPECT_EQ(stats().hitNotes, 2);
    EXPECT_EQ(stats().missedHits, asEnemy ? 2 : 0);
    EXPECT_EQ(Count("Miss"), asEnemy ? 2 : 0);
    EXPECT_EQ(Count("Sick"), asEnemy ? 2 : 4);
  }
}

// The lane buttons are left down after their notes, which does not disturb the later ones because
// each is in a lane of its own.
TEST_F(Judging, GamepadPlaysTheLanesAndStartPauses) {
  const std::string chart = ChartJson(120, {{true, {{1000, 0}, {1300, 1}}}});
  StartSong(chart);
  PressAt(KeyCode::GamepadDpadLeft, 1000);
  PressAt(KeyCode::GamepadA, 1300);  // the face button of lane 1
  ASSERT_EQ(judged.size(), 2u);
  EXPECT_EQ(judged[0].result, "Sick");
  EXPECT_EQ(judged[1].result, "Sick");
  PressAt(KeyCode::GamepadStart, 1400);
  EXPECT_TRUE(song()->paused);
  EXPECT_TRUE(song()->pauseScreen->activeInHierarchy());
  // Time is taken from the harness here: the song clock stands still while paused, so waiting for
  // a song time would never end. The button also has to come up before it can count as pressed
  // again.
  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::GamepadStart);
  h.Step();
  h.input().KeyDownAt(h.now() + 0.0005, KeyCode::GamepadStart);
  h.Step();
  EXPECT_FALSE(song()->paused);
}

// Tap `key` (down, then up a frame later) while the song stands still.
void Tap(engine::testing::Harness& h, KeyCode key) {
  // Down and up go into separate frames, so that the press is seen as held for one frame before it
  // ends.
  h.input().KeyDownAt(h.now() + 0.0005, key);
  h.Step();
  h.input().KeyUpAt(h.now() + 0.0005, key);
  h.Step();
}

TEST_F(Judging, LaneKeysPressedInThePauseMenuAreNotJudged) {
  // Ghost tapping off: before the mend every press here cost a miss and 5 health, and 25 of
  // them ended the song on the game-over screen without it ever going on.
  GlobalDataSfutt::ghostTapping = false;
  StartSong(kOneNote, 6.0);
  PressAt(KeyCode::Return, 950);
  // Everything below relies on the song standing still, so there is no point in going on without
  // the pause.
  ASSERT_TRUE(song()->paused);
  const PlayerStat before = stats();
  // Thirty rounds of five keys make 150 taps, over both key sets and the gamepad. Enough misses to
  // matter would show in the statistics and in health.
  for (int i = 0; i < 30; ++i)
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::W, KeyCode::GamepadDpadUp})
      Tap(h, k);
  // Gives anything put off by the taps half a second to appear.
  h.RunFor(0.5);
  EXPECT_TRUE(judged.empty());
  EXPECT_EQ(stats().missedHits, before.missedHits);
  EXPECT_EQ(stats().totalNoteHits, before.totalNoteHits);
  EXPECT_EQ(stats().currentScore, before.currentScore);
  EXPECT_EQ(hud()->shownHp(), 50);
  EXPECT_FALSE(hud()->gameOver());
  EXPECT_EQ(ms(), 950) << "the song stood still";

  // Escape goes on as Return does; the note is still there to hit on time.
  h.input().KeyDownAt(h.now() + 0.0005, KeyCode::Escape);
  h.Step();
  ASSERT_FALSE(song()->paused);
  // Only 50 ms of song are left after resuming at 950, so this also shows that the clock goes on
  // from where it stopped.
  PressAt(KeyCode::LeftArrow, 1000);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].result, "Sick");
}

// Each key is tried from the state the other left, to show that the two share one pause state.
TEST_F(Judging, EscapePausesAndGoesOnLikeReturn) {
  StartSong(kOneNote);
  PressAt(KeyCode::Escape, 500);
  // Escape was left down by PressAt; without this release the next tap would not be a new press.
  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::Escape);
  h.Step();
  EXPECT_TRUE(song()->paused);
  EXPECT_TRUE(song()->pauseScreen->activeInHierarchy());
  // 300 ms pass for the harness and none for the song, as the next check shows.
  h.RunFor(0.3);
  EXPECT_EQ(ms(), 500);
  Tap(h, KeyCode::Escape);
  EXPECT_FALSE(song()->paused);
  EXPECT_FALSE(song()->pauseScreen->activeInHierarchy());
  Tap(h, KeyCode::Return);
  EXPECT_TRUE(song()->paused) << "Return still pauses";
}

// Left stays down from 1000 to the end and must keep its hold alive across the pause. Right is let
// go while nothing is being judged, so its release has to be picked up after the song goes on or
// the receptor would stay pressed.
TEST_F(Judging, AHoldGoesOnThroughAPauseAndALaneLetGoWhilePausedIsReleasedOnResume) {
  // Lane 0 holds a note of 400 ms from 1000 ms; lane 3 is pressed on nothing before the pause.
  GlobalDataSfutt::ghostTapping = true;
  StartSong(ChartJson(120, {{true, {{1000, 0, 400}}}}));
  engine::Animator* right = song()->player1NotesAnimators[3].Get();
  PressAt(KeyCode::LeftArrow, 1000);
  // Ghost tapping makes this press on an empty lane free, so it can put the receptor down without
  // adding a miss to the count at the end.
  PressAt(KeyCode::RightArrow, 1100);
  EXPECT_EQ(StateOf(right), "Pressed");
  // The pause falls between the pieces at 1125 and 1250, so at least one piece is still to come
  // when the song resumes.
  PressAt(KeyCode::Return, 1150);
  ASSERT_TRUE(song()->paused);
  // Still holding left; right is let go while the menu shows.
  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::RightArrow);
  // Return must be up before the tap that resumes, or that tap would not be a new press.
  h.input().KeyUpAt(h.now() + 0.0005, KeyCode::Return);
  h.Step();
  h.RunFor(0.5);
  EXPECT_EQ(StateOf(right), "Pressed") << "nothing is judged while paused";
  Tap(h, KeyCode::Return);
  ASSERT_FALSE(song()->paused);
  h.Step();
  EXPECT_EQ(StateOf(right), "Normal") << "the lane let go during the pause is released";
  // A piece dropped by the pause would be given up by 1511 at the latest, so 1600 is late enough
  // to see it.
  RunToMs(1600);
  EXPECT_EQ(Count("Miss"), 0) << "the hold held through the pause is not broken";
  EXPECT_GT(Count("Hold"), 0);
  EXPECT_EQ(Count("Sick"), 1);
}

}  // namespace
}  // namespace play_test
