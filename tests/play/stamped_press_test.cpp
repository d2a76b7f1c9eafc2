// Presses timed by when they were made: frames of 1/60 s, presses between them, each judged (hit
// window, rating, the time reported) at its own time and not at the frame that reads it; the
// same for a finger on a lane button; and a song whose device plays its sound late starts its
// stopwatch when the music is heard.
#include <cmath>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/input/scripted_input.h"
#include "engine/io/settings.h"
#include "engine/testing/fake_audio_device.h"
#include "engine/time/clock.h"
#include "play_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;

class StampedPresses : public PlayTest {
 protected:
  StampedPresses() : PlayTest(1.0 / 60) {}
  // The engine time (s) at which the song stopwatch shows `songMs` (the null device: the
  // stopwatch runs with the engine clock).
  double EngineSecondsAt(double songMs) const {
    return h.now() + (songMs - song()->stopwatch.ElapsedMillisecondsExact()) / 1000.0;
  }
  // Runs to the frame before the one that will read a press made within `songMs`'s millisecond.
  void RunUntilJustBefore(double songMs) {
    while (song()->stopwatch.ElapsedMillisecondsExact() + 1000.0 / 60 < songMs + 1) h.Step();
  }
};

TEST_F(StampedPresses, APressBetweenFramesIsJudgedAtItsOwnTime) {
  struct Case {
    int offset;  // ms after the note (negative: early)
    const char* rating;
  };
  // Each rating boundary from both sides, where a frame of 16.7 ms would cross it.
  const Case cases[] = {{0, "Sick"},  {58, "Sick"},  {59, "Good"}, {-59, "Good"}, {91, "Good"},
                        {92, "Bad"},  {125, "Bad"},  {126, "Shit"}, {-126, "Shit"}, {135, "Shit"}};
  Section notes{true, {}};
  for (std::size_t i = 0; i < std::size(cases); ++i)
    notes.notes.push_back(N(std::to_string(1000 + 600 * i), std::to_string(i % 4)));
  StartSong(Chart(120, 2, {notes}), 10);
  const KeyCode keys[4] = {KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::RightArrow};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].offset);
    const long long at = 1000 + 600 * static_cast<long long>(i) + cases[i].offset;
    RunUntilJustBefore(double(at));
    const std::size_t before = judged.size();
    h.input().KeyDownStampedAt(EngineSecondsAt(double(at) + 0.3), keys[i % 4]);
    h.Step();
    ASSERT_EQ(judged.size(), before + 1);
    EXPECT_EQ(judged.back().ms, at) << "judged at the press, not at the frame (" << ms() << ")";
    EXPECT_GT(ms(), at) << "the frame that read it came later";
    EXPECT_EQ(judged.back().result, cases[i].rating);
    EXPECT_FLOAT_EQ(judged.back().strumTime, float(1000 + 600 * i));
    h.input().KeyUpStampedAt(EngineSecondsAt(double(at) + 40), keys[i % 4]);
  }
}

TEST_F(StampedPresses, AFingerOnALaneButtonIsJudgedWhenItLanded) {
  engine::Settings::SetInt("controlType", 0);  // the row of four pads at the lower right
  StartSong(Chart(120, 2, {Section{true, {N("1000", "2")}}}), 5);
  RunUntilJustBefore(1059);
  engine::ScriptedEvent touch;
  touch.kind = engine::ScriptedEvent::Kind::TouchDown;
  touch.atSeconds = EngineSecondsAt(1059.2);
  touch.stamped = true;
  touch.position = {1216.f - 124.f, 230.f};  // lane 2's pad
  h.input().Add(touch);
  h.Step();
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].ms, 1059);
  EXPECT_EQ(judged[0].result, "Good");
}

class LateDevice : public PlayTest {};

TEST_F(LateDevice, TheSongStopwatchStartsWhenTheMusicIsHeard) {
  // Blocks of 10 ms, each heard 40 ms after the device asks for it.
  engine::Audio::InitWithDevice([](engine::Mixer& m) {
    return std::make_unique<engine::testing::FakeAudioDevice>(m, 1.0, 40'000'000, 480);
  });
  StartSong(Chart(120, 2, {Section{false, {N("500", "1")}}}), 5);
  const double started = h.now();
  double heard = -1;
  while (h.now() < started + 0.2) {
    if (heard < 0 && song()->inst->time() > 0) heard = h.now() - 0.001;
    if (heard < 0) EXPECT_EQ(ms(), 0) << "the music is not heard yet";
    h.Step();
  }
  ASSERT_GE(heard, 0);
  EXPECT_GE(heard - started, 0.040);
  EXPECT_LE(heard - started, 0.040 + 0.011);
  // The opponent's note at 500 ms plays 500 ms after the music was first heard.
  ASSERT_TRUE(RunUntilStopwatch(600));
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].ms, 501);
  EXPECT_NEAR(song()->stopwatch.ElapsedMillisecondsExact(), (h.now() - heard) * 1000, 1.5);
}

}  // namespace
}  // namespace play_test
