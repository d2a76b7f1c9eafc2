// Notes on their own: where they are drawn, when they play themselves and when they are missed,
// in the game's single precision.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "play_test_support.h"

namespace play_test {
namespace {
using namespace Gloamreel;

// S is the negated scroll speed, with 0.5 added to the chart's speed before the sign is turned, so
// -2.5 stands for speed 2. Working with the negative value is what makes y grow as the song time
// passes.
TEST(NotePlacement, MeetsTheReceptorRowExactlyOnTime) {
  for (float S : {-1.5f, -2.5f, -3.5f}) {
    EXPECT_FLOAT_EQ(NoteObject::PlayingY(1000, 1000, S), 4.45f);
    // Below the row before its time, above after, at 0.45 (speed + 0.5) / 100 units per ms.
    EXPECT_LT(NoteObject::PlayingY(900, 1000, S), 4.45f);
    // With S = -2.5, a note 100 ms past its time sits 100 x 0.45 x 2.5 / 100 = 1.125 units above
    // the row.
    EXPECT_NEAR(NoteObject::PlayingY(1100, 1000, S) - 4.45f, 100 * 0.45f * -S / 100, 1e-4);
    // Once the music is not playing: 1964 ms of scrolling further down.
    EXPECT_NEAR(NoteObject::StartedY(1000, 1000, S), NoteObject::PlayingY(1000 - 1964, 1000, S), 1e-4);
  }
  // The end piece's lift at 120 bpm, speed 2: (S/100) x (s/100 x 1.8 x S / 1.76).
  EXPECT_NEAR(NoteObject::EndPieceLift(125, -2.5f), -0.025 * (1.25 * 1.8 * -2.5 / 1.76), 1e-6);
  // Both factors carry the sign of S, so they cancel: 0.025 x 3.196 gives a lift of about 0.08
  // units upwards.
  EXPECT_GT(NoteObject::EndPieceLift(125, -2.5f), 0);
}

class NoteTiming : public PlayTest {};

// A frame here moves the stopwatch by 1 ms, so 1001 rather than 1000 shows that the note's time
// must be passed, not just reached, before it plays itself.
TEST_F(NoteTiming, AnAutomaticNoteIsHitOnTheFirstFrameAfterItsTime) {
  auto& judged = RecordJudgements();
  Play(Chart(120, 2, {Section{false, {N("1000", "0")}}}));
  ASSERT_TRUE(RunUntilStopwatch(1200));
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].ms, 1001);
  EXPECT_FALSE(judged[0].mustHit);
  EXPECT_EQ(judged[0].result, "Sick");
  EXPECT_TRUE(song()->player2NotesObjects[0].empty());
}

// Pins both sides of the limit: at 1135 the note is still in its lane and unjudged, and a single 1
// ms step later it is missed and removed.
TEST_F(NoteTiming, APlayerNoteNotPressedIsMissedFrom136MsLate) {
  auto& judged = RecordJudgements();
  Play(Chart(120, 2, {Section{true, {N("1000", "3")}}}));
  ASSERT_TRUE(RunUntilStopwatch(1135));
  EXPECT_TRUE(judged.empty());
  ASSERT_EQ(song()->player1NotesObjects[3].size(), 1u);
  h.Step();
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].ms, 1136);
  EXPECT_EQ(judged[0].result, "Miss");
  EXPECT_TRUE(song()->player1NotesObjects[3].empty());
  // The girlfriend cries, the miss counts.
  EXPECT_TRUE(StageSettings::instance->gfAnimation->gfAnimator->GetCurrentAnimatorStateInfo().IsName("Gf-Cry"));
  EXPECT_EQ(hud()->playerOneStats.missedHits, 1);
  h.RunFor(0.1);
  // Another 100 ms shows that the miss is charged once, not again on later frames.
  EXPECT_EQ(judged.size(), 1u);
}

// A step at 120 bpm lasts 125 ms, so a 250 ms hold makes two pieces besides its head. Each is
// missed 136 ms after its own time: 1000, 1125 and 1250 become 1136, 1261 and 1386.
TEST_F(NoteTiming, EachRemainingHoldPieceIsMissedOnItsOwn) {
  auto& judged = RecordJudgements();
  Play(Chart(120, 2, {Section{true, {N("1000", "1", "250")}}}));  // pieces at 1125 and 1250
  ASSERT_TRUE(RunUntilStopwatch(1500));
  std::vector<long long> at;
  for (auto& j : judged) at.push_back(j.ms);
  EXPECT_EQ(at, (std::vector<long long>{1136, 1261, 1386}));
  EXPECT_EQ(hud()->playerOneStats.missedHits, 3);
}

TEST_F(NoteTiming, WhoPlaysWhichRow) {
  struct Case {
    bool demo, asEnemy;
    const char* rowOne;  // what happens to a player-one note at 1000
    const char* rowTwo;
  };
  // Demo mode changes only the first row, and only when not playing as the enemy: with asEnemy on,
  // the results are the same whether demo is on or off.
  const Case cases[] = {{false, false, "Miss@1136", "Sick@1001"},
                        {true, false, "Sick@1001", "Sick@1001"},
                        {false, true, "Sick@1001", "Miss@1136"},
                        {true, true, "Sick@1001", "Miss@1136"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("demo ") + (c.demo ? "on" : "off") + ", as enemy " + (c.asEnemy ? "on" : "off"));
    Player::demoMode = c.demo;
    Player::playAsEnemy = c.asEnemy;
    // The list has to start empty for each case, because the strings built below join every entry
    // in it.
    auto& judged = RecordJudgements();
    Play(Chart(120, 2, {Section{true, {N("1000", "0"), N("1000", "4")}}}));
    ASSERT_TRUE(RunUntilStopwatch(1300));
    std::string one, two;
    // Results are appended rather than assigned, so a note judged twice would give a doubled
    // string and fail the comparison.
    for (auto& j : judged) (j.mustHit ? one : two) += j.result + "@" + std::to_string(j.ms);
    EXPECT_EQ(one, c.rowOne);
    EXPECT_EQ(two, c.rowTwo);
  }
}

TEST_F(NoteTiming, PausingFreezesNotesOnTheStartedRule) {
  Play(Chart(120, 2, {Section{false, {N("3000", "2")}}}));
  ASSERT_TRUE(RunUntilStopwatch(500));
  // The raw pointer stays usable because the test ends long before 3000 ms, when this opponent
  // note would play itself and leave its lane.
  NoteObject* note = song()->player2NotesObjects[2][0].Get();
  const float T = note->strumTime;
  const float S = note->ScrollSpeed();
  const engine::Vector3 camera = engine::Camera::main()->transform().position();
  // While playing: the playing rule, offset by the camera.
  EXPECT_NEAR(note->transform().position().y,
              NoteObject::PlayingY(float(song()->stopwatch.ElapsedMilliseconds()), T, S) + camera.y, 1e-4);

  // Pausing switches the note to the started rule, which has no camera offset and lies 1964 ms of
  // scrolling lower, about 22 units at this speed. The note therefore jumps out of place instead
  // of stopping where it was.
  song()->PauseSong();
  const long long frozen = song()->stopwatch.ElapsedMilliseconds();
  h.Step();
  const engine::Vector3 paused = note->transform().position();
  EXPECT_FLOAT_EQ(paused.y, NoteObject::StartedY(float(frozen), T, S));
  h.RunFor(0.25);
  EXPECT_EQ(song()->stopwatch.ElapsedMilliseconds(), frozen);
  EXPECT_FLOAT_EQ(note->transform().position().y, paused.y);
  EXPECT_FLOAT_EQ(note->transform().position().x, paused.x);
  EXPECT_TRUE(song()->pauseScreen->activeInHierarchy());

  song()->ContinueSong();
  h.Step(20);
  EXPECT_GT(song()->stopwatch.ElapsedMilliseconds(), frozen);
  // The camera is read again here, since its position may have changed since the copy taken before
  // the pause.
  EXPECT_NEAR(note->transform().position().y,
              NoteObject::PlayingY(float(song()->stopwatch.ElapsedMilliseconds()), T, S) +
                  engine::Camera::main()->transform().position().y,
              1e-4);
  EXPECT_FALSE(song()->pauseScreen->activeInHierarchy());
}

// A note at time 0 is the strictest case, as it would be the first to move or be missed if song
// time ran during the countdown.
TEST_F(NoteTiming, NotesWaitWhereGenerationPutThemUntilTheMusicStarts) {
  Play(Chart(120, 2, {Section{true, {N("0", "0")}}}));
  ASSERT_TRUE(h.RunUntil([this] { return song() && song()->_song; }, 2000));
  h.Step();
  NoteObject* note = song()->player1NotesObjects[0][0].Get();
  const engine::Vector3 start = note->transform().position();
  // The countdown: 4 beats of 0.5 s; the note neither moves nor is missed.
  h.RunFor(1.5);
  // Confirms that 1.5 s is still inside the 2 s countdown; otherwise the two checks below would
  // prove nothing.
  EXPECT_FALSE(song()->songStarted);
  EXPECT_EQ(note->transform().position().y, start.y);
  EXPECT_EQ(hud()->playerOneStats.missedHits, 0);
}

TEST_F(NoteTiming, APlaceholderNeverMoves) {
  Play(Chart(120, 2, {Section{true, {N("5000", "0")}}}));
  ASSERT_TRUE(RunUntilStarted());
  auto* go = engine::GameObject::Create("placeholder");
  go->transform().SetPosition({1, 2, 0});
  auto* placeholder = go->AddComponent<NoteObject>();
  h.RunFor(0.5);
  // The test never sets this flag: a note component added by hand, without going through chart
  // generation, is a placeholder from the start.
  EXPECT_TRUE(placeholder->dummyNote);
  EXPECT_EQ(go->transform().position().y, 2);
  EXPECT_EQ(go->transform().position().x, 1);
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// The clip lasts 40 s so that the song is still running when the note at 30 s comes into view.
TEST_F(NoteTiming, OnlyNotesNearTheViewKeepTheirSpriteOn) {
  Play(Chart(120, 2, {Section{false, {N("1000", "0"), N("30000", "1")}}}), 40);
  ASSERT_TRUE(h.RunUntil([this] { return song() && song()->_song; }, 2000));
  h.Step();
  // Looks up the lane's front note on every call, so it must not be used for lane 0 once that note
  // has played itself and left the lane empty.
  auto sprite = [&](int lane) {
    return song()->player2NotesObjects[lane][0]->gameObject().GetComponent<engine::SpriteRenderer>();
  };
  // Waiting at their starting positions, far below the view.
  EXPECT_FALSE(sprite(0)->enabled());
  ASSERT_TRUE(RunUntilStopwatch(500));
  // At speed 2, 500 ms is about 5.6 units below the row at 4.45, so y is near -1.2, inside a view
  // 10.8 units high.
  EXPECT_TRUE(sprite(0)->enabled());   // 500 ms from its receptor: on screen
  EXPECT_FALSE(sprite(1)->enabled());  // 29.5 s away
  ASSERT_TRUE(RunUntilStopwatch(29800));
  // Now 200 ms away, or 2.25 units below the row, the same note has had its sprite switched on
  // again.
  EXPECT_TRUE(sprite(1)->enabled());
}

}  // namespace
}  // namespace play_test
