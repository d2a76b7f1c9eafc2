// Tweens moving objects over time in the headless engine.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "anim_test_support.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

using namespace engine;

namespace {

// These tests run tweens in a headless harness and check where objects end up, on which frame
// callbacks fire and how many tweens remain. Each test builds its harness first, then creates
// objects and starts tweens on them, or on no object with a null owner. Starting a tween moves
// nothing: values change and callbacks run inside h.Step(), which advances the clock by the fixed
// step given to the harness. Tween::count() covers all running tweens, so a test that expects zero
// also proves that finished ones were dropped.
TEST(Tween, ReachesTheTargetExactlyWhenTheDurationIsUp) {
  struct Case {
    double step;
    float from, to, duration;
    int frames;  // frames until done
  };
  // With a 0.1 step and 0.25 duration, two frames reach only 0.2, so the third ends the tween, on
  // the target and not beyond it. A zero duration still takes one frame.
  for (const Case& c : {Case{1.0 / 60, 0, 10, 1.0f, 60}, Case{0.02, -3, 5, 0.5f, 25}, Case{0.025, 2, -2, 0.1f, 4},
                        Case{0.1, 1, 4, 0.25f, 3}, Case{0.02, 1, 4, 0.f, 1}}) {
    SCOPED_TRACE(c.duration);
    engine::testing::Harness h{animtest::Step(c.step)};
    GameObject* go = GameObject::Create("mover");
    go->transform().SetPosition({7, c.from, 1});
    int completed = 0;
    int doneAt = -1;
    Tween::MoveY(go, c.to, c.duration, [&] { ++completed; doneAt = int(Time::frameCount()); });
    int frame = 0;
    float halfway = 0;
    // The limit of 1000 turns a tween that never completes into a failed frame check instead of an
    // endless loop.
    while (completed == 0 && frame < 1000) {
      h.Step();
      ++frame;
      if (frame == c.frames / 2) halfway = go->transform().position().y;
    }
    EXPECT_EQ(frame, c.frames);
    EXPECT_EQ(doneAt, c.frames);
    EXPECT_FLOAT_EQ(go->transform().position().y, c.to);
    EXPECT_FLOAT_EQ(go->transform().position().x, 7.f);  // only y moves
    EXPECT_FLOAT_EQ(go->transform().position().z, 1.f);
    if (c.frames >= 4) {  // linear: half the frames, half the way
      // Worked from elapsed time because an odd frame count has no exact middle: for 25 frames, 12
      // * 0.02 / 0.5 = 0.48, so -3 + 8 * 0.48 = 0.84.
      const float expected = c.from + (c.to - c.from) * float((c.frames / 2) * c.step / c.duration);
      EXPECT_NEAR(halfway, expected, 1e-4);
    }
    h.Step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::count(), 0);
  }
}

TEST(Tween, ManyAtOnceWorldAndLocal) {
  engine::testing::Harness h{animtest::Step(0.05)};
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({0, 10, 0});
  GameObject* a = GameObject::Create("a", &parent->transform());
  GameObject* b = GameObject::Create("b", &parent->transform());
  GameObject* c = GameObject::Create("c");
  Tween::MoveY(a, 12, 0.5f);        // world y
  Tween::MoveLocalY(b, 12, 0.5f);   // local y: world 22
  Tween::MoveX(c, -4, 1.0f);
  EXPECT_EQ(Tween::count(), 3);
  // Ten steps of 0.05 make 0.5 s: a and b are done, while c is halfway through its second at -2.
  h.Step(10);
  EXPECT_FLOAT_EQ(a->transform().position().y, 12.f);
  EXPECT_FLOAT_EQ(a->transform().localPosition().y, 2.f);
  EXPECT_FLOAT_EQ(b->transform().position().y, 22.f);
  EXPECT_NEAR(c->transform().position().x, -2.f, 1e-5);
  EXPECT_EQ(Tween::count(), 1);
  h.Step(10);
  EXPECT_FLOAT_EQ(c->transform().position().x, -4.f);
  EXPECT_EQ(Tween::count(), 0);
}

TEST(Tween, EndsSilentlyWithItsObject) {
  engine::testing::Harness h{animtest::Step(0.02)};
  GameObject* go = GameObject::Create("note");
  GameObject* stay = GameObject::Create("stays");
  bool called = false;
  Tween::MoveY(go, 5, 1.f, [&] { called = true; });
  Tween::MoveY(stay, 5, 1.f);
  int values = 0;
  Tween::Value(go, 0, 1, 1.f, [&](float) { ++values; });
  h.Step(10);
  EXPECT_EQ(values, 10);
  Destroy(go);
  // Another 1.2 s goes past the end of both one-second tweens, so a callback that outlived its
  // object would have fired by now.
  h.Step(60);
  EXPECT_FALSE(called);
  EXPECT_EQ(values, 10);  // not one call after Destroy was asked
  EXPECT_FLOAT_EQ(stay->transform().position().y, 5.f);
  EXPECT_EQ(Tween::count(), 0);

  // Cancelling by handle or by object.
  auto t1 = Tween::MoveY(stay, 0, 1.f, [&] { called = true; });
  // No handle is kept, so this one can only be stopped through its object.
  Tween::MoveX(stay, 3, 1.f);
  EXPECT_TRUE(Tween::IsRunning(t1));
  Tween::Cancel(t1);
  EXPECT_FALSE(Tween::IsRunning(t1));
  Tween::CancelAll(stay);
  h.Step(60);
  EXPECT_FALSE(called);
  EXPECT_FLOAT_EQ(stay->transform().position().y, 5.f);
  EXPECT_FLOAT_EQ(stay->transform().position().x, 0.f);
}

TEST(Tween, ANewTweenEachFrameClimbsSteadily) {
  // An object that asks every frame to go 10 units up over 0.2 s climbs 10 / 0.2 = 50 units per
  // second: the newest tween of the frame has the last word.
  engine::testing::Harness h{animtest::Step(0.01)};
  GameObject* go = GameObject::Create("hold");
  std::vector<float> ys;
  for (int i = 0; i < 50; ++i) {
    // Each tween lasts 20 steps, so earlier ones are still unfinished when the next starts. A step
    // covers 10 * 0.01 / 0.2 = 0.5 units.
    Tween::MoveY(go, go->transform().position().y + 10, 0.2f);
    h.Step();
    ys.push_back(go->transform().position().y);
  }
  for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], 0.5f, 1e-3) << i;
}

TEST(Tween, ValueTweensAndCallbacksThatStartTweens) {
  engine::testing::Harness h{animtest::Step(0.1)};
  std::vector<float> seen;
  int second = 0;
  Tween::Value(nullptr, 0, 1, 0.4f, [&](float v) { seen.push_back(v); },
               [&] { Tween::Value(nullptr, 0, 1, 0.2f, [&](float) { ++second; }); });
  h.Step(4);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen[0], 0.25f, 1e-5);
  EXPECT_FLOAT_EQ(seen[3], 1.f);
  EXPECT_EQ(second, 0);  // made during the step: starts at the next one
  h.Step(2);
  EXPECT_EQ(second, 2);
}

}  // namespace
