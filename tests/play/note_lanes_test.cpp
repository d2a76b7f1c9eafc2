// Notes as records until they come near: only the notes within reach of the view have objects,
// every lane's front note has one whatever its distance, and a long chart is played note for
// note with a bounded number of objects.
#include <gtest/gtest.h>

#include "play_test_support.h"

namespace play_test {
namespace {
using namespace Gloamreel;

class Lanes : public PlayTest {};

TEST_F(Lanes, OnlyNearNotesAndEveryFrontNoteHaveObjects) {
  // Lane 0: notes at 1 s, 2 s and 20 s; lane 1: one note at 30 s.
  StartSong(Chart(120, 2, {Section{true, {N("1000", "0"), N("2000", "0"), N("20000", "0"), N("30000", "1")}}}), 40);
  EXPECT_EQ(song()->player1NotesObjects[0].size(), 2u) << "the two near notes";
  EXPECT_EQ(song()->noteLanes->waiting(true, 0), 1u) << "the note at 20 s waits as a record";
  ASSERT_EQ(song()->player1NotesObjects[1].size(), 1u) << "a lane's front note has its object, however far";
  EXPECT_FLOAT_EQ(song()->player1NotesObjects[1][0]->strumTime, 30000);
  // Lane 2 has no note at all: a press there meets a placeholder.
  EXPECT_TRUE(song()->player1NotesObjects[2].empty());
  EXPECT_EQ(song()->noteLanes->waiting(true, 2), 0u);

  // A press in lane 1 (ghost tapping off) is a miss charged to the note 30 s away, which stays.
  PressAt(KeyCode::DownArrow, 500);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].result, "Miss");
  EXPECT_FLOAT_EQ(judged[0].strumTime, 30000);
  EXPECT_EQ(song()->player1NotesObjects[1].size(), 1u);

  // Once both near notes of lane 0 are hit, the note at 20 s is the lane's front note at once:
  // a press in the very frame after the second hit is judged against it.
  PressAt(KeyCode::LeftArrow, 1000);
  ReleaseAt(KeyCode::LeftArrow, 1050);
  PressAt(KeyCode::LeftArrow, 2000);
  ASSERT_EQ(song()->player1NotesObjects[0].size(), 1u);
  EXPECT_FLOAT_EQ(song()->player1NotesObjects[0][0]->strumTime, 20000);
  EXPECT_EQ(song()->noteLanes->waiting(true, 0), 0u);
  ReleaseAt(KeyCode::LeftArrow, 2001);
  PressAt(KeyCode::LeftArrow, 2002);
  ASSERT_EQ(judged.size(), 4u);
  EXPECT_EQ(judged[1].result, "Sick");
  EXPECT_EQ(judged[2].result, "Sick");
  EXPECT_EQ(judged[3].result, "Miss");
  EXPECT_FLOAT_EQ(judged[3].strumTime, 20000);
}

TEST_F(Lanes, ALongChartIsPlayedNoteForNoteWithFewObjects) {
  // Two minutes of notes every 50 ms over both rows, every eighth held for a second (its pieces
  // reach past the lane's next notes).
  Section rows[2] = {Section{true, {}}, Section{false, {}}};
  int notes = 0;
  for (int i = 0; i < 2400; ++i) {
    rows[i % 2].notes.push_back(N(std::to_string(1000 + 50 * i), std::to_string(i % 8), i % 8 == 0 ? "1000" : "0"));
    notes += 1 + (i % 8 == 0 ? 8 : 0);  // a step is 125 ms at 120 bpm: eight pieces
  }
  Player::demoMode = true;
  StartSong(Chart(120, 2, {rows[0], rows[1]}), 125);
  std::size_t most = 0;
  while (!song()->songFinished() && ms() < 122000) {
    h.Step(20);
    most = std::max(most, song()->noteLanes->liveObjects());
  }
  EXPECT_EQ(int(judged.size()), notes) << "every note and piece played once";
  EXPECT_EQ(Count("Miss"), 0);
  // Notes get their objects 3 s ahead at speed 2: the notes of that much song, not 2,400.
  EXPECT_LT(most, 250u);
  EXPECT_GT(most, 100u);
}

}  // namespace
}  // namespace play_test
