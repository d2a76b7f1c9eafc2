// The beat clock.
#include <gtest/gtest.h>

#include <cmath>

#include "core/songdata.h"
#include "core/core_statics.h"

using Gloamreel::Songdata;

namespace {
// Counts how often the clock raises each event while the object lives. The handlers hold this
// object's address, so it must stay where it was built.
struct Counts {
  int beats = 0, sections = 0;
  engine::Subscription beat, section;
  Counts() {
    beat = Songdata::OnBeat.Subscribe([this] { ++beats; });
    section = Songdata::OnChangeSection.Subscribe([this] { ++sections; });
  }
  // The events are static and outlive the object; a handler left subscribed would write to
  // counters that are gone.
  ~Counts() {
    beat.Cancel();
    section.Cancel();
  }
};
class Clock : public ::testing::Test {
 protected:
  // The clock's state is static, so it is reset before and after each test to keep counts and
  // handlers from carrying over.
  void SetUp() override { Gloamreel::CoreStatics::ResetAll(); }
  void TearDown() override { Gloamreel::CoreStatics::ResetAll(); }
};
}  // namespace

TEST_F(Clock, InitializeComputesLengthsInSinglePrecision) {
  Songdata::Initialize(120);
  // 60 / 120 is half a second per beat, a quarter of that is 0.125 s per step, and susStepCrotchet
  // is the same step in milliseconds.
  EXPECT_EQ(Songdata::crotchet, 0.5f);
  EXPECT_EQ(Songdata::stepCrotchet, 0.125f);
  EXPECT_EQ(Songdata::susStepCrotchet, 125.0f);
  Songdata::Initialize(102);
  // 60 / 102 has no exact binary value, so the expected numbers are worked out in float too and
  // compared for exact equality.
  EXPECT_EQ(Songdata::crotchet, 60.0f / 102.0f);
  EXPECT_EQ(Songdata::susStepCrotchet, 60.0f / 102.0f * 1000.0f * 0.25f);
}

TEST_F(Clock, At120BpmBeatStepAndSectionComeWhenTheTimeFirstExceedsThem) {
  Songdata::Initialize(120);
  Counts c;
  float firstBeatAt = -1, firstStepAt = -1, sectionAt = -1;
  for (int ms = 0; ms <= 2100; ++ms) {
    float t = ms / 1000.0f;
    // The counts before the update are kept so that a rise can be pinned to this very millisecond.
    int beats = c.beats, steps = Songdata::barNumber, sections = c.sections;
    Songdata::SetSongTime(t);
    if (firstBeatAt < 0 && c.beats > beats) firstBeatAt = t;
    if (firstStepAt < 0 && Songdata::barNumber > steps) firstStepAt = t;
    if (sectionAt < 0 && c.sections > sections) sectionAt = t;
  }
  // A boundary counts once the time is past it, not on it: the beat at 0.5 s shows at 0.501, the
  // step at 0.125 s at 0.126, and the section, 16 steps or 2.0 s, at 2.001.
  EXPECT_FLOAT_EQ(firstBeatAt, 0.501f);
  EXPECT_FLOAT_EQ(firstStepAt, 0.126f);
  EXPECT_FLOAT_EQ(sectionAt, 2.001f);
  EXPECT_EQ(Songdata::currSection, 1);
  EXPECT_EQ(Songdata::barNumber, 16);
  EXPECT_EQ(Songdata::beatNumber, 4);
}

TEST_F(Clock, AJumpCatchesUpOneBeatAndOneStepPerUpdate) {
  Songdata::Initialize(120);
  Counts c;
  Songdata::SetSongTime(10.0f);
  EXPECT_EQ(Songdata::beatNumber, 1);
  EXPECT_EQ(Songdata::barNumber, 1);
  Songdata::SetSongTime(10.0f);
  EXPECT_EQ(Songdata::beatNumber, 2);
  EXPECT_EQ(Songdata::barNumber, 2);
  // Far more updates than needed, to show that counting stops by itself. Step 79 lies at 9.875 s,
  // but step 80 would be at exactly 10.0, which is not exceeded. 79 steps hold four full sections
  // of 16.
  for (int i = 0; i < 200; ++i) Songdata::SetSongTime(10.0f);
  EXPECT_EQ(Songdata::beatNumber, 19) << "beats up to 9.5 s are counted; 10.0 is not past 10.0";
  EXPECT_EQ(Songdata::barNumber, 79);
  EXPECT_EQ(Songdata::currSection, 4);
  EXPECT_EQ(c.sections, 4);
  // Going back leaves the counters alone.
  Songdata::SetSongTime(1.0f);
  EXPECT_EQ(Songdata::beatNumber, 19);
}

TEST_F(Clock, ChangeBpmKeepsCountingFromTheLastBoundary) {
  Songdata::Initialize(120);
  Counts c;
  float t = 0;
  while (Songdata::barNumber < 8) Songdata::SetSongTime(t += 0.001f);
  // lastHitB holds the boundary itself, 8 steps of 0.125 s, not the slightly later time of the
  // update that noticed it, so lateness does not add up.
  float lastStep = Songdata::lastHitB;
  EXPECT_FLOAT_EQ(lastStep, 1.0f);
  Songdata::ChangeBPM(60);
  EXPECT_EQ(Songdata::stepCrotchet, 0.25f);
  EXPECT_EQ(Songdata::barNumber, 8);
  float nextStepAt = -1;
  while (Songdata::barNumber < 9) {
    t += 0.001f;
    Songdata::SetSongTime(t);
    if (Songdata::barNumber == 9) nextStepAt = t;
  }
  // One new step of 0.25 s after the boundary at 1.0 gives 1.25. The tolerance covers the 1 ms
  // stride and the rounding gathered in t.
  EXPECT_NEAR(nextStepAt, lastStep + 0.25f, 0.0015f);
  // Sections still come every 16 counted steps.
  while (Songdata::barNumber < 16) Songdata::SetSongTime(t += 0.001f);
  EXPECT_EQ(Songdata::currSection, 1);
  while (Songdata::barNumber < 32) Songdata::SetSongTime(t += 0.001f);
  EXPECT_EQ(Songdata::currSection, 2);
}

TEST_F(Clock, HandlersRunInSubscriptionOrderAndCanUnsubscribeWhileRaised) {
  Songdata::Initialize(120);
  std::vector<int> order;
  // Declared before the first handler, which captures it by reference and cancels it, though it is
  // only filled in afterwards.
  engine::Subscription second;
  engine::Subscription first = Songdata::OnBeat.Subscribe([&] {
    order.push_back(1);
    second.Cancel();
  });
  second = Songdata::OnBeat.Subscribe([&] { order.push_back(2); });
  Songdata::SetSongTime(0.6f);
  Songdata::SetSongTime(1.1f);
  // The first beat still reaches the second handler although the first has just cancelled it; the
  // cancellation shows from the next beat, which adds only a 1.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
  first.Cancel();
}
