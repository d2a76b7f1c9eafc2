// The player's calibration in the play scene: the audio offset holds the song stopwatch behind
// the music (every note, pressed or playing itself, with it); the visual offset moves where the
// notes are drawn and nothing of when they are judged.
#include "core/settings_keys.h"
#include "engine/io/settings.h"
#include "engine/render/camera.h"
#include "play_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;
namespace keys = settings_keys;

class Offsets : public PlayTest {};

TEST_F(Offsets, TheAudioOffsetHoldsTheSongStopwatchBehindTheMusic) {
  engine::Settings::SetInt(keys::kAudioOffsetMs.key, 30);
  StartSong(Chart(120, 2, {Section{true, {N("500", "0"), N("500", "5")}}}), 5);
  // The music plays from the start; the stopwatch waits for its first 30 ms.
  h.RunFor(0.025);
  EXPECT_EQ(ms(), 0);
  h.RunFor(0.2);
  EXPECT_NEAR(song()->stopwatch.ElapsedMillisecondsExact(), song()->inst->time() * 1000 - 30, 0.01);
  // The player presses when the music is at 530 ms: on time for the note at 500.
  PressAt(KeyCode::LeftArrow, 500);
  EXPECT_NEAR(song()->inst->time() * 1000, 530, 0.01);
  h.Step(5);
  ASSERT_EQ(judged.size(), 2u);
  for (const Judged& j : judged) {
    SCOPED_TRACE(j.mustHit ? "the player's note" : "the opponent's note");
    EXPECT_EQ(j.result, "Sick");
    // The opponent's plays itself when the stopwatch passes 500: the music at 531.
    EXPECT_EQ(j.ms, j.mustHit ? 500 : 501);
  }
}

TEST_F(Offsets, TheVisualOffsetMovesTheNotesPicturesOnly) {
  engine::Settings::SetInt(keys::kVisualOffsetMs.key, 100);
  StartSong(Chart(120, 2, {Section{true, {N("2000", "1")}}}), 5);
  NoteObject* note = song()->player1NotesObjects[1][0].Get();
  ASSERT_NE(note, nullptr);
  // Drawn at the receptor row (4.45 above the camera) 100 ms early.
  RunToMs(1900);
  const float camY = engine::Camera::main()->transform().position().y;
  EXPECT_NEAR(note->transform().position().y - camY, 4.45f, 1e-4);
  // Judged on its own time: a press at 2000 is on time, one left alone is missed at 2136.
  PressAt(KeyCode::DownArrow, 2000);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].result, "Sick");
  EXPECT_EQ(judged[0].ms, 2000);
}

TEST_F(Offsets, TheVisualOffsetLeavesTheLateMissWhereItWas) {
  engine::Settings::SetInt(keys::kVisualOffsetMs.key, 100);
  StartSong(Chart(120, 2, {Section{true, {N("1000", "2")}}}), 5);
  RunToMs(1135);
  EXPECT_TRUE(judged.empty());
  h.Step();
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].result, "Miss");
  EXPECT_EQ(judged[0].ms, 1136);
}

}  // namespace
}  // namespace play_test
