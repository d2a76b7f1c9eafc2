// Stopwatch, frame time and input timelines.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "engine/time/clock.h"
#include "engine/time/stopwatch.h"
#include "engine/time/time.h"

using namespace engine;

// Checks elapsed time, frame time and key input by advancing a harness in fixed steps, so the
// expected times follow from the number of steps and their length. Key events are queued on the
// harness first and show up in Input during a later Step, so a test must queue them before the
// Step that should deliver them. Malformed timelines are expected to throw at load time, before
// any frame runs.
TEST(StopwatchTest, StopsResumesAndRestartsInWholeMilliseconds) {
  engine::testing::Harness h({.step = 0.0005});
  Stopwatch sw;
  EXPECT_EQ(sw.ElapsedMilliseconds(), 0);
  sw.Start();
  h.Step(5);  // 2.5 ms
  EXPECT_EQ(sw.ElapsedMilliseconds(), 2) << "whole milliseconds, rounded down";
  sw.Stop();
  h.Step(100);
  EXPECT_EQ(sw.ElapsedMilliseconds(), 2);
  sw.Start();
  h.Step(1);
  // The half millisecond left over at Stop still counts: 2.5 ms + 0.5 ms = 3 ms. The 50 ms that
  // passed while stopped do not.
  EXPECT_EQ(sw.ElapsedMilliseconds(), 3);
  sw.Restart();
  EXPECT_EQ(sw.ElapsedMilliseconds(), 0);
  h.Step(4);
  // Restart leaves the watch running, so 4 steps of 0.5 ms count without another Start.
  EXPECT_EQ(sw.ElapsedMilliseconds(), 2);
  sw.Reset();
  EXPECT_FALSE(sw.IsRunning());
  EXPECT_EQ(sw.ElapsedMilliseconds(), 0);
}

TEST(TimeTest, FrameTimeFollowsTheFixedStep) {
  engine::testing::Harness h({.step = 0.01});
  h.Step(10);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
  EXPECT_NEAR(Time::time(), 0.1, 1e-9);
  EXPECT_EQ(Time::frameCount(), 10);
}

TEST(InputTest, KeysHeldPressedAndReleasedPerFrame) {
  engine::testing::Harness h({.step = 0.001});
  // Records down, held and up in a fixed order within each Update, so the sequence shows which
  // states were true together in one frame.
  struct Probe : Component {
    std::vector<std::string> seen;
    void Update() override {
      if (Input::GetKeyDown(KeyCode::LeftArrow)) seen.push_back("down");
      if (Input::GetKey(KeyCode::LeftArrow)) seen.push_back("held");
      if (Input::GetKeyUp(KeyCode::LeftArrow)) seen.push_back("up");
    }
  };
  auto* p = GameObject::Create("probe")->AddComponent<Probe>();
  h.input().LoadTimeline("# a tap, then a press and release inside one frame\n"
                         "2 down 276\n4 up leftarrow\n\n10 down 276\n10 up 276\n");
  h.Step(12);
  // Frame 2 gives "down" and "held", frame 3 "held", frame 4 "up". In frame 10 the key is already
  // released when Update runs, so both edges are seen but no "held".
  EXPECT_EQ(p->seen, (std::vector<std::string>{"down", "held", "held", "up", "down", "up"}));
}

TEST(InputTest, TimelineErrorsNameTheLine) {
  engine::testing::Harness h;
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"10 down 276\nbanana\n", "input line 2"},
      {"10 sideways 276\n", "input line 1"},
      {"10 down nokey\n", "unknown key \"nokey\""},
      {"-5 down 276\n", "input line 1"},
      {"5 down 276 extra\n", "input line 1"},
  };
  for (auto& c : cases) {
    try {
      h.input().LoadTimeline(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(InputTest, KeyNamesRoundTrip) {
  for (int c = 1; c < kKeyCodeCount; ++c) {
    const char* n = KeyCodeName(KeyCode(c));
    // Codes without a name give an empty string and are skipped.
    if (*n) EXPECT_EQ(int(KeyCodeFromName(n)), c) << n;
  }
  // A single digit is taken as the name of a digit key, not as key code 5, while "273" is read as
  // a code.
  EXPECT_EQ(KeyCodeFromName("5"), KeyCode::Alpha5);
  EXPECT_EQ(KeyCodeFromName("273"), KeyCode::UpArrow);
  EXPECT_EQ(KeyCodeFromName("f11"), KeyCode::F11);
}

TEST(InputTest, PressesCarryTheTimeTheyWereMade) {
  // Frames of 10 ms; events between them keep their own time when stamped.
  engine::testing::Harness h({.step = 0.01});
  h.Step();
  const std::int64_t frame0 = Clock::Engine().NowNanoseconds();
  // Both offsets lie within the 10 ms step, so the next Step delivers these events.
  h.input().KeyDownStampedAt(h.now() + 0.0035, KeyCode::A);  // 3.5 ms into the next frame's wait
  h.input().KeyDownAt(h.now() + 0.0035, KeyCode::B);         // delivered: the frame's time
  h.input().KeyDownStampedAt(h.now() + 0.0015, KeyCode::C);
  h.input().KeyUpStampedAt(h.now() + 0.0072, KeyCode::C);
  h.Step();
  const std::int64_t frame1 = Clock::Engine().NowNanoseconds();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_EQ(Input::GetKeyDownTime(KeyCode::A), frame0 + 3'500'000);
  EXPECT_EQ(Input::GetKeyDownTime(KeyCode::B), frame1);
  EXPECT_EQ(Input::frameTime(), frame1);
  // A key pressed and let go between two frames: both times are kept.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::C));
  EXPECT_EQ(Input::GetKeyDownTime(KeyCode::C), frame0 + 1'500'000);
  EXPECT_EQ(Input::GetKeyUpTime(KeyCode::C), frame0 + 7'200'000);
  // Keys that did not move this frame answer with the frame's time.
  EXPECT_EQ(Input::GetKeyDownTime(KeyCode::D), frame1);
  // A timeline's lines are stamped with their times.
  h.input().LoadTimeline(std::to_string(int((h.now() + 0.004) * 1000 + 0.5)) + " down d\n");
  // Timeline times are whole milliseconds. Adding 0.5 before the cast above rounds to the nearest
  // one, so a sum just under 24 does not become 23.
  const std::int64_t frame1ms = frame1 / 1'000'000;
  h.Step();
  EXPECT_EQ(Input::GetKeyDownTime(KeyCode::D), (frame1ms + 4) * 1'000'000);
}
