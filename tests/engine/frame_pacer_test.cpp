// Frame pacing on a clock of the test's own: the cap when vsync is off, vsync found not to wait
// (the cap takes over), vsync that waits (no extra wait), and no catching up after a stall.
#include <gtest/gtest.h>

#include <vector>

#include "engine/time/frame_pacer.h"

using engine::FramePacer;

namespace {

// A clock that only moves when a frame works or the pacer sleeps.
struct FakeTime {
  std::int64_t now = 1'000'000'000;
  std::vector<std::int64_t> sleeps;
  FramePacer Pacer() {
    return FramePacer([this] { return now; }, [this](std::int64_t ns) {
      sleeps.push_back(ns);
      now += ns;
    });
  }
};

TEST(FramePacerTest, WithoutVsyncFramesKeepToTheCap) {
  FakeTime t;
  FramePacer p = t.Pacer();
  p.Configure(false, 120, 60);
  std::vector<std::int64_t> starts;
  for (int i = 0; i < 20; ++i) {
    starts.push_back(t.now);
    t.now += 2'000'000;  // a 2 ms frame
    p.FrameDone();
  }
  EXPECT_TRUE(p.capping());
  for (std::size_t i = 2; i < starts.size(); ++i) EXPECT_NEAR(double(starts[i] - starts[i - 1]), 1e9 / 120, 1.0);
  // A cap of 0 is the display's rate.
  p.Configure(false, 0, 75);
  EXPECT_DOUBLE_EQ(p.capFps(), 75);
  p.Configure(false, 0, 0);
  EXPECT_DOUBLE_EQ(p.capFps(), 60);
}

TEST(FramePacerTest, VsyncThatDoesNotWaitIsFoundOutAndTheCapTakesOver) {
  FakeTime t;
  FramePacer p = t.Pacer();
  p.Configure(true, 60, 60);
  for (int i = 0; i < 10; ++i) {
    t.now += 1'000'000;  // presents that return at once: no display paces them
    p.FrameDone();
  }
  EXPECT_TRUE(p.vsyncWorks()) << "not judged before half a second of frames";
  for (int i = 0; i < 40; ++i) {
    t.now += 1'000'000;
    p.FrameDone();
  }
  EXPECT_FALSE(p.vsyncWorks());
  EXPECT_TRUE(p.capping());
  ASSERT_FALSE(t.sleeps.empty());
  EXPECT_NEAR(double(t.sleeps.back()), 1e9 / 60 - 1e6, 1.0);
}

TEST(FramePacerTest, VsyncThatWaitsIsLeftToPaceAndAStallIsNotCaughtUp) {
  FakeTime t;
  FramePacer p = t.Pacer();
  p.Configure(true, 60, 60);
  for (int i = 0; i < 100; ++i) {
    t.now += 16'600'000;  // each present waited for the screen
    p.FrameDone();
  }
  EXPECT_TRUE(p.vsyncWorks());
  EXPECT_FALSE(p.capping());
  EXPECT_TRUE(t.sleeps.empty());
  // Capped, a frame that took 100 ms is followed by a normal wait, not by frames without any.
  p.Configure(false, 60, 60);
  t.now += 2'000'000;
  p.FrameDone();
  t.now += 100'000'000;
  p.FrameDone();
  const std::size_t before = t.sleeps.size();
  t.now += 2'000'000;
  p.FrameDone();
  ASSERT_EQ(t.sleeps.size(), before + 1);
  EXPECT_NEAR(double(t.sleeps.back()), 1e9 / 60 - 2e6, 1.0);
}

}  // namespace
