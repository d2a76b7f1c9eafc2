// Animators playing controllers frame by frame in the headless engine (0.025 s per frame, so a
// 20 frames-per-second clip shows each frame for two engine frames).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "anim_test_support.h"
#include "engine/anim/animator.h"
#include "engine/anim/sprite_target.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

using namespace engine;

namespace {

// Answers the animation events it is told about, noting the frame of each call (in a list
// that outlives the object, since DestroyThing removes it).
using Calls = std::vector<std::pair<std::string, std::int64_t>>;
class EventLog : public Component {
 public:
  std::set<std::string> handles{"Begin", "Mid", "Tick", "DestroyThing"};
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();

 protected:
  bool OnMessage(std::string_view name) override {
    if (!handles.count(std::string(name))) return false;
    calls->emplace_back(std::string(name), Time::frameCount());
    if (name == "DestroyThing") Destroy(&gameObject());
    return true;
  }
};

// Stands in for a UI image: takes the animator's frames and colour through the interfaces.
class FakeImage : public Component, public SpriteTarget, public ColorTarget {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  int spriteSets = 0;
  void SetAnimatedSprite(const std::shared_ptr<Sprite>& s) override {
    sprite = s;
    ++spriteSets;
  }
  Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(const Color& c) override { color = c; }
};

const char* kReceptor = R"({
  "parameters": [{"name": "Hit", "type": "bool"}, {"name": "Change", "type": "trigger"},
                 {"name": "SelectedMenu", "type": "int"}, {"name": "Blend", "type": "float"}],
  "sheets": {"r": "sprites/r.xml"},
  "clips": {
    "Normal": {"sheet": "r", "frames": ["n0000"]},
    "Pressed": {"sheet": "r", "prefix": "p", "fps": 20},
    "Hit": {"sheet": "r", "prefix": "h", "fps": 20,
            "events": [{"time": 0, "call": "Begin"}, {"time": 0.1, "call": "Mid"}, {"time": 0.2, "call": "DestroyThing"}]},
    "Loop": {"sheet": "r", "prefix": "l", "fps": 20, "loop": true, "events": [{"time": 0.05, "call": "Tick"}]},
    "Fade": {"tracks": [{"property": "alpha", "keys": [[0, 0], [0.1, 1]]},
                        {"property": "position.y", "keys": [[0, 0], [0.1, 2]]}]}
  },
  "states": [{"name": "Normal", "clip": "Normal"}, {"name": "Pressed", "clip": "Pressed"},
             {"name": "Hit", "clip": "Hit"}, {"name": "Loop", "clip": "Loop"}, {"name": "Fade", "clip": "Fade"},
             {"name": "Sing", "blend": {"parameter": "Blend", "motions": [{"threshold": 0, "clip": "Pressed"},
                                                                          {"threshold": 1, "clip": "Hit"}]}}],
  "defaultState": "Normal",
  "transitions": [
    {"from": "Pressed", "to": "Normal", "hasExitTime": true, "exitTime": 1},
    {"from": "Any", "to": "Fade", "conditions": [{"param": "Change", "op": "if"}]},
    {"from": "Normal", "to": "Hit", "conditions": [{"param": "Hit", "op": "if"}]},
    {"from": "Hit", "to": "Normal", "conditions": [{"param": "Hit", "op": "ifnot"}]},
    {"from": "Normal", "to": "Loop", "conditions": [{"param": "SelectedMenu", "op": "equals", "value": 3}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.WriteSheet("sprites/r.xml", {"n0000", "p0000", "p0001", "p0002", "p0003", "h0000", "h0001", "h0002",
                                        "h0003", "l0000", "l0001"});
    assets.Write("controllers/r.json", kReceptor);
    controller = AnimatorController::Load("controllers/r.json");
    ASSERT_TRUE(controller);
  }

  struct Thing {
    GameObject* go;
    Animator* anim;
    SpriteRenderer* sr;
    EventLog* log;
  };
  Thing Make(const std::string& name = "arrow") {
    Thing t;
    t.go = GameObject::Create(name);
    t.sr = t.go->AddComponent<SpriteRenderer>();
    t.log = t.go->AddComponent<EventLog>();
    t.anim = t.go->AddComponent<Animator>();
    t.anim->runtimeAnimatorController = controller;
    return t;
  }
  static std::string Shown(const Thing& t) { return t.sr->sprite ? t.sr->sprite->name() : "(none)"; }
  static std::string State(const Thing& t) { return t.anim->GetCurrentAnimatorStateInfo(0).name; }

  engine::testing::Harness h{animtest::Step(0.025)};
  animtest::AssetFolder assets;
  std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorTest, FramesFollowTheClipRateAndNonLoopingClipsHoldTheLastFrame) {
  Thing t = Make();
  h.Step();
  EXPECT_EQ(State(t), "Normal");
  EXPECT_EQ(Shown(t), "n0000");
  t.anim->SetBool("Hit", true);  // stay in Hit: its way back needs Hit false
  t.anim->Play("Hit", -1, 0);
  t.log->handles.erase("DestroyThing");
  std::vector<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    h.Step();
    seen.push_back(Shown(t));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"h0000", "h0000", "h0001", "h0001", "h0002", "h0002", "h0003", "h0003",
                                            "h0003", "h0003", "h0003", "h0003"}));
  EXPECT_GT(t.anim->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);

  t.anim->Play("Loop", -1, 0);
  seen.clear();
  for (int i = 0; i < 6; ++i) {
    h.Step();
    seen.push_back(Shown(t));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"l0000", "l0000", "l0001", "l0001", "l0000", "l0000"}));
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterTheWholeClip) {
  Thing t = Make();
  t.anim->Play("Pressed", -1, 0);
  int frames = 0;
  while (State(t) == "Pressed" && frames < 100) {
    h.Step();
    ++frames;
  }
  // Shown at 0 on the first frame, then 0.2 s (8 frames) to reach the exit time.
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(Shown(t), "n0000");
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatUsesThem) {
  Thing t = Make();
  h.Step();
  t.anim->SetTrigger("Change");
  t.anim->SetTrigger("Change");  // setting twice is still one trigger
  EXPECT_TRUE(t.anim->IsTriggerSet("Change"));
  h.Step();
  EXPECT_EQ(State(t), "Fade");
  EXPECT_FALSE(t.anim->IsTriggerSet("Change"));

  // In Fade no transition can use it (Any does not re-enter the state it is in): it waits.
  t.anim->SetTrigger("Change");
  h.Step(3);
  EXPECT_EQ(State(t), "Fade");
  EXPECT_TRUE(t.anim->IsTriggerSet("Change"));
  t.anim->Play("Normal");
  h.Step();
  EXPECT_EQ(State(t), "Fade");
  EXPECT_FALSE(t.anim->IsTriggerSet("Change"));

  t.anim->SetTrigger("Change");
  t.anim->ResetTrigger("Change");
  t.anim->Play("Normal");
  h.Step(2);
  EXPECT_EQ(State(t), "Normal");
}

TEST_F(AnimatorTest, BoolAndIntConditions) {
  Thing t = Make();
  h.Step();
  t.anim->SetBool("Hit", true);
  h.Step();
  EXPECT_EQ(State(t), "Hit");
  EXPECT_EQ(Shown(t), "h0000");
  h.Step(2);
  EXPECT_EQ(State(t), "Hit");
  t.anim->SetBool("Hit", false);
  h.Step();
  EXPECT_EQ(State(t), "Normal");
  EXPECT_FALSE(t.anim->GetBool("Hit"));

  t.anim->SetInteger("SelectedMenu", 2);
  h.Step();
  EXPECT_EQ(State(t), "Normal");
  t.anim->SetInteger("SelectedMenu", 3);
  h.Step();
  EXPECT_EQ(State(t), "Loop");
  EXPECT_EQ(t.anim->GetInteger("SelectedMenu"), 3);
}

TEST_F(AnimatorTest, EventsCallTheObjectsComponentsAtTheirTime) {
  Thing t = Make("popup");
  Thing other = Make("bystander");
  Ref<GameObject> popup(t.go);
  const auto calls = t.log->calls;
  t.anim->SetBool("Hit", true);
  t.anim->Play("Hit", -1, 0);
  const std::int64_t start = Time::frameCount() + 1;  // the frame that shows the state first
  h.Step(12);
  // 0 s on the first frame; 0.1 s four frames later; the end (0.2 s) eight frames later, once.
  EXPECT_EQ(*calls, (Calls{{"Begin", start}, {"Mid", start + 4}, {"DestroyThing", start + 8}}));
  EXPECT_FALSE(popup);  // DestroyThing removed it at the end of that frame
  EXPECT_TRUE(other.log->calls->empty());

  // A looping clip fires again on each round: 0.05 s, 0.15 s, 0.25 s...
  other.anim->Play("Loop", -1, 0);
  const std::int64_t s2 = Time::frameCount() + 1;
  h.Step(11);
  EXPECT_EQ(*other.log->calls, (Calls{{"Tick", s2 + 2}, {"Tick", s2 + 6}, {"Tick", s2 + 10}}));
}

TEST_F(AnimatorTest, UnhandledEventWarnsOnce) {
  Thing t = Make();
  t.log->handles.clear();
  t.anim->Play("Loop", -1, 0);
  h.Step(12);
  EXPECT_EQ(h.CountLog("handles the event \"Tick\""), 1);
}

TEST_F(AnimatorTest, PlayFromTheFirstFrameRule) {
  Thing t = Make();
  t.anim->Play("Pressed", -1, 0);
  h.Step(4);
  EXPECT_EQ(Shown(t), "p0001");
  // Playing the state it is in without a time carries on.
  t.anim->Play("Pressed");
  h.Step();
  EXPECT_EQ(Shown(t), "p0002");
  EXPECT_NEAR(t.anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5);

  // Play at 0, speed 0, play again, speed 1: first frame now, then on at normal speed.
  t.anim->Play("Pressed", -1, 0);
  t.anim->speed = 0;
  t.anim->Play("Pressed", -1, 0);
  t.anim->speed = 1;
  h.Step();
  EXPECT_EQ(Shown(t), "p0000");
  EXPECT_FLOAT_EQ(t.anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.f);
  h.Step(2);
  EXPECT_EQ(Shown(t), "p0001");
  EXPECT_NEAR(t.anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-5);
}

TEST_F(AnimatorTest, SpeedZeroFreezesPlaybackButNotConditions) {
  Thing t = Make();
  t.anim->Play("Loop", -1, 0);
  h.Step(2);
  t.anim->speed = 0;
  const float frozenAt = t.anim->GetCurrentAnimatorStateInfo().normalizedTime;
  const std::string shown = Shown(t);
  const std::size_t calls = t.log->calls->size();
  h.Step(20);
  EXPECT_FLOAT_EQ(t.anim->GetCurrentAnimatorStateInfo().normalizedTime, frozenAt);
  EXPECT_EQ(Shown(t), shown);
  EXPECT_EQ(t.log->calls->size(), calls);
  t.anim->SetTrigger("Change");
  h.Step();
  EXPECT_EQ(State(t), "Fade");

  // Double speed, and a state's own speed multiplies in.
  t.anim->speed = 2;
  t.anim->Play("Pressed", -1, 0);
  h.Step(3);
  EXPECT_NEAR(t.anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5);
}

TEST_F(AnimatorTest, DisabledAnimatorsFreezeAndStartOverWhenSwitchedOn) {
  Thing t = Make();
  t.anim->Play("Loop", -1, 0);
  t.anim->SetInteger("SelectedMenu", 3);
  h.Step(2);
  t.anim->SetEnabled(false);
  const float at = t.anim->GetCurrentAnimatorStateInfo().normalizedTime;
  h.Step(5);
  EXPECT_FLOAT_EQ(t.anim->GetCurrentAnimatorStateInfo().normalizedTime, at);
  EXPECT_EQ(State(t), "Loop");
  t.anim->SetEnabled(true);
  EXPECT_EQ(State(t), "Normal");
  EXPECT_EQ(t.anim->GetInteger("SelectedMenu"), 0);
  h.Step();
  EXPECT_EQ(Shown(t), "n0000");

  // The same when the object is switched off and on; unless asked to keep the state.
  t.anim->Play("Pressed", -1, 0);
  h.Step();
  t.go->SetActive(false);
  t.go->SetActive(true);
  EXPECT_EQ(State(t), "Normal");

  t.anim->keepAnimatorStateOnDisable = true;
  t.anim->Play("Pressed", -1, 0);
  h.Step(3);
  t.go->SetActive(false);
  h.Step(3);
  t.go->SetActive(true);
  EXPECT_EQ(State(t), "Pressed");
  EXPECT_NEAR(t.anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-5);
}

TEST_F(AnimatorTest, OverrideControllersSwapClipsAndKeepTheirPlace) {
  assets.WriteSheet("sprites/alt.xml", {"alt press0000", "alt press0001", "alt press0002", "alt press0003"});
  assets.Write("controllers/alt.json", R"({"base": "controllers/r.json", "sheets": {"a": "sprites/alt.xml"},
      "overrides": {"Pressed": {"sheet": "a", "prefix": "alt press", "fps": 20}}})");
  auto alt = AnimatorOverrideController::Load("controllers/alt.json");
  ASSERT_TRUE(alt);

  Thing t = Make();
  t.anim->Play("Pressed", -1, 0);
  t.anim->SetBool("Hit", true);
  h.Step(3);
  EXPECT_EQ(Shown(t), "p0001");
  t.anim->controller = alt;  // the other spelling of runtimeAnimatorController
  h.Step();
  EXPECT_EQ(State(t), "Pressed");
  EXPECT_EQ(Shown(t), "alt press0001");
  EXPECT_TRUE(t.anim->GetBool("Hit"));
  // States the override leaves alone play the base's clips.
  t.anim->Play("Normal", -1, 0);
  t.anim->SetBool("Hit", false);
  h.Step();
  EXPECT_EQ(Shown(t), "n0000");

  // An unrelated controller starts over at its own default state.
  assets.Write("controllers/other.json", R"({"sheets": {"r": "sprites/r.xml"},
      "clips": {"L": {"sheet": "r", "prefix": "l"}}, "states": [{"name": "Idle-Static", "clip": "L"}]})");
  t.anim->runtimeAnimatorController = AnimatorController::Load("controllers/other.json");
  EXPECT_EQ(State(t), "Idle-Static");
}

TEST_F(AnimatorTest, PropertyTracksDriveColourAndPosition) {
  Thing t = Make();
  t.anim->Play("Fade", -1, 0);
  h.Step();
  EXPECT_FLOAT_EQ(t.sr->color.a, 0.f);
  h.Step(2);
  EXPECT_NEAR(t.sr->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(t.go->transform().localPosition().y, 1.f, 1e-4);
  EXPECT_FLOAT_EQ(t.sr->color.r, 1.f);  // untracked channels stay
  h.Step(5);
  EXPECT_FLOAT_EQ(t.sr->color.a, 1.f);
  EXPECT_FLOAT_EQ(t.go->transform().localPosition().y, 2.f);

  // Without a sprite renderer the UI image interfaces take the frames and the colour.
  GameObject* ui = GameObject::Create("fade");
  auto* img = ui->AddComponent<FakeImage>();
  auto* anim = ui->AddComponent<Animator>();
  anim->runtimeAnimatorController = controller;
  h.Step();
  ASSERT_TRUE(img->sprite);
  EXPECT_EQ(img->sprite->name(), "n0000");
  const int sets = img->spriteSets;
  h.Step(3);
  EXPECT_EQ(img->spriteSets, sets);  // the frame did not change: not set again
  anim->Play("Fade", -1, 0);
  h.Step(3);
  EXPECT_NEAR(img->color.a, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, BlendStatePicksTheNearestMotion) {
  Thing t = Make();
  t.anim->SetFloat("Blend", 0.9f);
  t.anim->Play("Sing", -1, 0);
  h.Step();
  EXPECT_EQ(Shown(t), "h0000");
  t.anim->SetFloat("Blend", 0.2f);
  h.Step(2);
  EXPECT_EQ(Shown(t), "p0001");
  EXPECT_FLOAT_EQ(t.anim->GetFloat("Blend"), 0.2f);
}

TEST_F(AnimatorTest, MisuseIsLoggedAndHarmless) {
  Thing t = Make();
  t.anim->Play("Nope");
  t.anim->SetBool("Nope", true);
  t.anim->SetBool("Change", true);  // a trigger, not a bool
  t.anim->Play("Normal", 3);
  h.Step();
  EXPECT_EQ(State(t), "Normal");
  EXPECT_TRUE(h.LogContains(LogLevel::Warning, "no state \"Nope\""));
  EXPECT_TRUE(h.LogContains(LogLevel::Warning, "parameter \"Nope\" does not exist"));
  EXPECT_TRUE(h.LogContains(LogLevel::Warning, "parameter \"Change\" is not of the type SetBool expects"));
  EXPECT_TRUE(h.LogContains(LogLevel::Warning, "no layer 3"));
  EXPECT_TRUE(h.LogContains("controllers/r.json"));

  // A controller that failed to load leaves the animator inert.
  GameObject* go = GameObject::Create("broken");
  auto* anim = go->AddComponent<Animator>();
  anim->runtimeAnimatorController = AnimatorController::Load("controllers/missing.json");
  anim->Play("Normal");
  anim->SetTrigger("Change");
  h.Step(3);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "");
  EXPECT_TRUE(h.LogContains(LogLevel::Warning, "Animator on \"broken\" has no controller"));
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName(""));

  // Frames with nowhere to go are reported once.
  GameObject* bare = GameObject::Create("bare");
  bare->AddComponent<Animator>()->runtimeAnimatorController = controller;
  h.Step(3);
  EXPECT_EQ(h.CountLog("\"bare\" has no sprite renderer or image"), 1);
  EXPECT_TRUE(t.anim->GetCurrentAnimatorStateInfo().IsName("Base Layer.Normal"));
}

}  // namespace
