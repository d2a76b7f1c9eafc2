// The animator controllers of the stock content (assets/controllers): each loads against the
// generated sheets, carries the states, parameters, triggers and events the game's components
// use, and behaves as those components expect when driven the way they drive it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art_test_support.h"
#include "engine/io/asset_paths.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Loads the animator controllers from a throwaway asset folder and checks them in two ways: by
// reading their state machines, and by running them on live objects. The folder is copied once and
// shared by the whole suite, while the asset root is switched to it before each test and put back
// afterwards. Load turns a name into a controller, Make builds an object around it, and the
// harness then advances time in fixed steps. A behaviour test sets a parameter or plays a state
// first, steps the harness, and only then reads the state, frame or colour through Thing.
class ArtControllers : public ::testing::Test {
 protected:
  // An asset folder holding copies of the generated sheets and of the controllers as written,
  // so the test reads the controller sources rather than whatever copy the last build left.
  // (The engine refuses links that lead out of the asset folder, so these are real copies.)
  static void SetUpTestSuite() {
    // A plain pointer because the folder must outlive each fixture object: gtest builds a new
    // fixture per test, but runs this once before the first and the teardown once after the last.
    root_ = new arttest::TempDir();
    fs::copy(arttest::SpritesDir(), root_->path() + "/sprites", fs::copy_options::recursive);
    fs::copy(arttest::ControllersSourceDir(), root_->path() + "/controllers", fs::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }
  void SetUp() override {
    // The asset root is global to the process, so the old value is kept here for TearDown to
    // restore; otherwise later suites would look inside a deleted folder.
    oldRoot_ = AssetPaths::root();
    AssetPaths::SetRoot(root_->path());
  }
  void TearDown() override { AssetPaths::SetRoot(oldRoot_); }

  // The check is non-fatal, so a failed load is reported with the engine's last error and a null
  // pointer still reaches the caller.
  std::shared_ptr<RuntimeAnimatorController> Load(const std::string& name) {
    auto c = RuntimeAnimatorController::Load("controllers/" + name + ".json");
    EXPECT_TRUE(c) << name << ": " << LastError();
    return c;
  }
  // Searches the log from its newest entry back, so the text belongs to the latest error; empty
  // when none was logged.
  std::string LastError() const {
    for (auto it = h.log().rbegin(); it != h.log().rend(); ++it)
      if (it->level == LogLevel::Error) return it->text;
    return "";
  }

  // Notes every animation event the object receives.
  class Events : public Component {
   public:
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();

   protected:
    // Stores names in order of arrival and keeps repeats, which lets a test check that an event
    // came exactly once. Returning true for each name means no event is turned down here.
    bool OnMessage(std::string_view name) override {
      calls->emplace_back(name);
      return true;
    }
  };
  // Holds plain pointers to components of one object, so it is only usable while that object
  // exists. The state is read from layer 0; a renderer without a sprite reads as "(none)" rather
  // than being dereferenced.
  struct Thing {
    Animator* anim;
    SpriteRenderer* sr;
    Events* events;
    std::string State() const { return anim->GetCurrentAnimatorStateInfo(0).name; }
    std::string Shown() const { return sr->sprite ? sr->sprite->name() : "(none)"; }
  };
  // The renderer and the event recorder are added before the animator, and the controller is
  // assigned last, so both are already on the object when animation starts.
  Thing Make(const std::string& controller) {
    GameObject* go = GameObject::Create(controller);
    Thing t{nullptr, go->AddComponent<SpriteRenderer>(), go->AddComponent<Events>()};
    t.anim = go->AddComponent<Animator>();
    t.anim->runtimeAnimatorController = Load(controller);
    return t;
  }

  // One step is a sixtieth of a second, so RunFor(0.5) covers about 30 steps and Step(3) covers
  // 0.05 s. The fixed step makes frame checks independent of the machine's speed.
  engine::testing::Harness h{[] {
    engine::testing::HarnessOptions o;
    o.step = 1.0 / 60;
    return o;
  }()};
  static inline arttest::TempDir* root_ = nullptr;
  std::string oldRoot_;
};

TEST_F(ArtControllers, EveryControllerLoadsAgainstTheGeneratedSheets) {
  int files = 0;
  // Lists the source folder but loads through the asset root, so each file found is read from its
  // copy.
  for (auto& e : fs::directory_iterator(arttest::ControllersSourceDir())) {
    if (e.path().extension() != ".json") continue;
    ++files;
    SCOPED_TRACE(e.path().filename().string());
    auto c = RuntimeAnimatorController::Load("controllers/" + e.path().filename().string());
    EXPECT_TRUE(c) << LastError();
  }
  // Without a lower bound, an empty folder would pass with no controller loaded.
  EXPECT_GE(files, 40);
}

// What one controller must contain. An empty list asks for nothing of that kind, and extra states
// or parameters in the controller are not an error.
struct Expect {
  std::string controller;
  std::vector<std::string> states;
  std::vector<std::pair<std::string, AnimatorParameterType>> parameters;
  std::vector<std::pair<std::string, std::string>> events;  // state, call made by its clip
};

TEST_F(ArtControllers, CarryTheStatesParametersAndEventsTheGameUses) {
  using T = AnimatorParameterType;
  std::vector<Expect> table = {
      {"bf",
       {"Bf-Idle-static", "BF Sing Left", "BF Sing Down", "BF Sing Up", "BF Sing Right", "BF Sing Left Miss",
        "BF Sing Down Miss", "BF Sing Up Miss", "BF Sing Right Miss"},
       {{"ShouldMove", T::Bool}},
       {}},
      {"gf", {"Gf-Cry"}, {{"IsLeft", T::Bool}}, {}},
      {"rating", {"Pop"}, {}, {{"Pop", "DestroyThing"}}},
      {"countdown", {"Ready?", "Set", "Go"}, {{"IsActive", T::Bool}, {"Ready?", T::Trigger}, {"Set", T::Trigger}, {"Go", T::Trigger}}, {}},
      {"fade_black", {}, {{"Change", T::Trigger}, {"Transition", T::Trigger}}, {}},
      {"fade_white", {}, {{"Start", T::Trigger}}, {}},
      {"menu_background", {}, {{"Click", T::Trigger}, {"SelectedMenu", T::Int}}, {}},
      {"press_return", {}, {{"Pressed", T::Bool}}, {}},
      {"title", {"Intro"}, {}, {{"Intro", "triggerAnimation"}}},
      {"gameover", {"Bf-Ded-Press"}, {}, {{"Bf-Ded", "PlayMusic"}}},
      {"dialogue_box", {"appear", "Left", "Right", "Left Alt", "Right Alt"}, {{"disappear", T::Trigger}}, {{"disappear", "PlaySong"}}},
      {"story_preview",
       {"Rehearsal", "Backyard", "Lantern Hall", "Rooftop", "Boardwalk", "Arcade", "Greenhouse", "Lighthouse", "Snowfield",
        "Foundry", "Observatory", "Rate Us", "Get Mods"},
       {},
       {}},
  };
  // Families of controllers that differ only by suffix are added in loops; "story" becomes
  // menu_button_story, with the same two parameters as its siblings.
  for (const char* b : {"story", "freeplay", "options", "tools"})
    table.push_back({std::string("menu_button_") + b, {}, {{"Clicked", T::Trigger}, {"isSelected", T::Bool}}, {}});
  for (const char* l : {"left", "down", "up", "right"}) {
    table.push_back({std::string("receptor_") + l, {"Normal", "Pressed", "Hit"}, {}, {}});
    table.push_back({std::string("splash_") + l, {}, {{"Hit", T::Bool}}, {}});
  }
  for (const char* o : {"dad", "coach", "neighbor", "lanternkeeper", "skater", "sailor", "glitch", "gardener", "keeper", "yeti",
                        "smith", "astronomer"})
    table.push_back({o,
                     {"Idle-Static", "Enemy Sing Left", "Enemy Sing Down", "Enemy Sing Up", "Enemy Sing Right"},
                     {{"ShouldMove", T::Bool}},
                     {}});
  for (const Expect& x : table) {
    SCOPED_TRACE(x.controller);
    auto c = Load(x.controller);
    // Load has already recorded the failure, so the remaining controllers still get checked.
    if (!c) continue;
    const AnimatorStateMachine& m = c->machine();
    for (auto& s : x.states) EXPECT_GE(m.FindState(s), 0) << "no state " << s;
    for (auto& [p, type] : x.parameters) {
      int i = m.FindParameter(p);
      // Fatal, unlike the state check above, because the index is used on the next line; a
      // negative one would read outside the parameters.
      ASSERT_GE(i, 0) << "no parameter " << p;
      EXPECT_EQ(m.parameters[i].type, type) << p;
    }
    for (auto& [state, call] : x.events) {
      int s = m.FindState(state);
      ASSERT_GE(s, 0) << state;
      // A state refers to its clip by key, so the events are reached through the controller's clip
      // collection.
      const auto& clip = c->clips().at(m.states[s].clip);
      bool found = false;
      // One matching event is enough; its time and any other events in the clip are not checked.
      for (auto& ev : clip->events) found |= ev.functionName == call;
      EXPECT_TRUE(found) << state << " does not call " << call;
    }
  }
}

// The beat is signalled by flipping ShouldMove, not by a particular value: true to false leads to
// "Idle Bop Off", false to true to "Idle Bop On". A change that leaves the value as it was would
// therefore give no bop to test.
TEST_F(ArtControllers, ThePlayerBopsOncePerBeatAndTheFirstBopAfterASingWaitsForTheBeat) {
  Thing bf = Make("bf");
  h.Step();
  EXPECT_EQ(bf.State(), "Idle Wait On");  // ShouldMove starts true: waiting for the first beat
  bf.anim->SetBool("ShouldMove", false);   // beat
  h.Step();
  EXPECT_EQ(bf.State(), "Idle Bop Off");
  EXPECT_EQ(bf.Shown(), "BF Idle0000");
  h.RunFor(0.5);
  EXPECT_EQ(bf.Shown(), "BF Idle0007");  // the bop ends on the rest pose
  bf.anim->SetBool("ShouldMove", true);  // next beat
  h.Step();
  EXPECT_EQ(bf.State(), "Idle Bop On");
  EXPECT_EQ(bf.Shown(), "BF Idle0000");

  bf.anim->Play("BF Sing Up", -1, 0);
  h.Step();
  EXPECT_EQ(bf.Shown(), "BF Sing Up0000");
  // ShouldMove is still true here, so the idle settles in "Idle Wait On" showing the rest frame,
  // and the next flip to false starts the bop.
  bf.anim->Play("Bf-Idle-static", -1, 0);  // 0.4 s after the note
  h.Step(3);
  EXPECT_EQ(bf.State(), "Idle Wait On");
  EXPECT_EQ(bf.Shown(), "BF Idle0007");
  bf.anim->SetBool("ShouldMove", false);
  h.Step();
  EXPECT_EQ(bf.State(), "Idle Bop Off");
}

// Either edge of Hit must start a burst: true plays "Splash On" and false plays "Splash Off", each
// from frame 0000. Half a second with Hit untouched shows that the initial false is not taken for
// a change.
TEST_F(ArtControllers, ASplashBurstsOncePerChangeOfHitAndEndsBlank) {
  Thing s = Make("splash_up");
  h.Step();
  EXPECT_EQ(s.State(), "Hidden");
  h.RunFor(0.5);
  EXPECT_EQ(s.State(), "Hidden");  // nothing at the start of a song
  s.anim->SetBool("Hit", true);
  h.Step();
  EXPECT_EQ(s.Shown(), "Splash Up0000");
  h.RunFor(0.6);
  EXPECT_EQ(s.State(), "Splash On");
  EXPECT_EQ(s.Shown(), "Splash Up0007");
  s.anim->SetBool("Hit", false);
  h.Step();
  EXPECT_EQ(s.Shown(), "Splash Up0000");
  EXPECT_EQ(s.State(), "Splash Off");
}

TEST_F(ArtControllers, TheCountdownShowsEachStepAndHidesAfterGo) {
  Thing c = Make("countdown");
  h.Step();
  c.anim->SetBool("IsActive", true);
  h.Step();
  EXPECT_EQ(c.State(), "Active");
  // Each trigger has the same name as the state it leads to, so one string serves for both.
  // IsActive is raised beforehand, which brings the controller to "Active", where the sequence
  // begins.
  for (const char* step : {"Ready?", "Set", "Go"}) {
    c.anim->SetTrigger(step);
    h.Step();
    EXPECT_EQ(c.State(), step);
    EXPECT_NEAR(c.sr->color.a, 1.0, 1e-3) << step;
    // Lowered while "Go" is showing, so that the controller can end in "Hidden"; the 0.3 s here
    // and the 0.5 s after the loop give it 0.8 s to get there.
    if (std::string(step) == "Go") c.anim->SetBool("IsActive", false);
    h.RunFor(0.3);
  }
  h.RunFor(0.5);
  EXPECT_EQ(c.State(), "Hidden");
  EXPECT_NEAR(c.sr->color.a, 0.0, 1e-3);
}

TEST_F(ArtControllers, FadesGoBlackOnEitherTriggerAndTheDialogueBoxHandsOverToTheSong) {
  // A new object per trigger, so the second starts from "Clear" and not from the black the first
  // one ended on. The full second before the trigger also shows that the fade does not start by
  // itself.
  for (const char* trigger : {"Change", "Transition"}) {
    Thing f = Make("fade_black");
    h.RunFor(1.0);
    EXPECT_EQ(f.State(), "Clear");
    EXPECT_NEAR(f.sr->color.a, 0.0, 1e-3);
    f.anim->SetTrigger(trigger);
    h.RunFor(1.1);
    EXPECT_EQ(f.State(), "Fade Out") << trigger;
    EXPECT_NEAR(f.sr->color.a, 1.0, 1e-3) << trigger;
  }
  Thing d = Make("dialogue_box");
  h.Step();
  d.anim->Play("Right Alt", -1, 0);
  h.Step();
  EXPECT_EQ(d.Shown(), "Dialogue Box Right Alt0000");
  d.anim->SetTrigger("disappear");
  h.RunFor(0.5);
  EXPECT_EQ(d.State(), "disappear");
  // Fatal because front() on an empty list is undefined. The exact count also catches a clip that
  // repeats its event within the half second.
  ASSERT_EQ(d.events->calls->size(), 1u);
  EXPECT_EQ(d.events->calls->front(), "PlaySong");
}

}  // namespace
