// Routines: waits, stopping, and ending with their owner.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"

using namespace engine;

namespace {
// Runs coroutines on components and checks on which frame they resume and when their frames are
// destroyed. StartRoutine runs a body at once up to its first wait; after that h.Step() drives a
// frame, and the waits that are due resume inside it. The routines leave their traces in g_log, in
// stamps or through pointers to a test's locals, and the test compares these after a known number
// of steps. Because of those pointers, a routine must have ended before the locals it writes to go
// out of scope.
std::vector<std::string> g_log;

// Marks when a routine's frame is destroyed (its locals go away).
struct FrameGuard {
  // Points at a bool in the test, which must outlive the routine's frame, since the destructor
  // writes through it.
  bool* flag;
  ~FrameGuard() { *flag = true; }
};

class Host : public Component {
 public:
  std::vector<double> stamps;
  void Update() override { g_log.push_back("Update"); }
  void LateUpdate() override { g_log.push_back("LateUpdate"); }

  // The first stamp is taken inside StartRoutine and the second on resuming, so their difference
  // is the wait in game time.
  Routine Waits(float seconds) {
    stamps.push_back(Time::time());
    co_await WaitForSeconds{seconds};
    stamps.push_back(Time::time());
  }
  Routine FrameAndEnd() {
    g_log.push_back("start");
    co_await NextFrame{};
    g_log.push_back("next");
    co_await EndOfFrame{};
    g_log.push_back("end");
  }
  // The count goes up before the wait, so starting gives 1 tick and each resume adds one. The loop
  // has no exit, so the guard's flag turns true just when the frame is destroyed from outside.
  Routine Forever(bool* destroyed, int* ticks) {
    FrameGuard g{destroyed};
    for (;;) {
      ++*ticks;
      co_await NextFrame{};
    }
  }
  Routine Inner(std::vector<std::string>* out) {
    out->push_back("inner-1");
    co_await NextFrame{};
    out->push_back("inner-2");
  }
  Routine Outer(std::vector<std::string>* out) {
    out->push_back("outer-1");
    // Inner starts inside this await, and Outer stays suspended until Inner has returned, not
    // merely until its first wait.
    co_await Inner(out);
    out->push_back("outer-2");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine went wrong");
  }
  Routine Until(bool* flag, bool* done) {
    // The lambda copies the pointer, not the bool, so a change the test makes later is seen at the
    // next check.
    co_await WaitUntil{[flag] { return *flag; }};
    *done = true;
  }
};

struct Op : AsyncOperation {
  bool done = false;
  bool isDone() const override { return done; }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  engine::testing::Harness h;  // 1/60 s per frame
  Host* MakeHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
};
}  // namespace

TEST_F(Routines, WaitForSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
  h.SetStep(0.001);
  Host* host = MakeHost();
  h.Step();
  // As a double, 0.15f is about 0.150000006, slightly more than 150 steps of 0.001. The wait must
  // still end on step 150 and not slip to step 151.
  host->StartRoutine(host->Waits(0.15f));
  h.RunFor(0.149);
  // After 149 steps the wait is one step short, so there is just the stamp from the start.
  EXPECT_EQ(host->stamps.size(), 1u);
  h.Step();
  ASSERT_EQ(host->stamps.size(), 2u);
  EXPECT_NEAR(host->stamps[1] - host->stamps[0], 0.150, 1e-9);
}

TEST_F(Routines, NextFrameAndEndOfFrameComeAtTheirSteps) {
  Host* host = MakeHost();
  h.Step();
  // Drops the Update and LateUpdate of the host's first frame, so the lists below hold the
  // routine's own frame alone.
  g_log.clear();
  host->StartRoutine(host->FrameAndEnd());
  EXPECT_EQ(g_log, (std::vector<std::string>{"start"}));
  g_log.clear();
  h.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "next", "LateUpdate", "end"}));
}

TEST_F(Routines, AWaitBegunDuringUpdateNeverResumesInThatFrame) {
  struct Starter : Component {
    std::vector<std::pair<std::string, std::int64_t>> seen;
    bool started = false;
    Routine Next() {
      co_await NextFrame{};
      seen.push_back({"next", Time::frameCount()});
    }
    Routine Zero() {
      co_await WaitForSeconds{0.f};
      seen.push_back({"zero", Time::frameCount()});
    }
    Routine Real() {
      co_await WaitForSecondsRealtime{0.f};
      seen.push_back({"real", Time::frameCount()});
    }
    // Start comes before Update in the same frame, so this wait begins earlier than the other two
    // and must still hold until the next frame.
    void Start() override { StartRoutine(Next()); }
    void Update() override {
      // Without this guard every later Update would start two more routines and add entries to
      // seen.
      if (started) return;
      started = true;
      StartRoutine(Zero());
      StartRoutine(Real());
    }
  };
  auto* s = GameObject::Create("starter")->AddComponent<Starter>();
  h.Step();
  std::int64_t first = Time::frameCount();
  EXPECT_TRUE(s->seen.empty());
  h.Step();
  // The comparison covers order as well as frame: the routines resume in the order they were
  // started, and a wait of zero seconds still costs one frame.
  std::vector<std::pair<std::string, std::int64_t>> expected = {{"next", first + 1}, {"zero", first + 1}, {"real", first + 1}};
  EXPECT_EQ(s->seen, expected);
}

TEST_F(Routines, StopByHandleAndStopAll) {
  Host* host = MakeHost();
  bool gone1 = false, gone2 = false;
  int t1 = 0, t2 = 0;
  RoutineHandle a = host->StartRoutine(host->Forever(&gone1, &t1));
  // The handle is dropped, so this routine can be ended here through StopAllRoutines but not by
  // StopRoutine.
  host->StartRoutine(host->Forever(&gone2, &t2));
  h.Step(2);
  EXPECT_TRUE(a.running());
  host->StopRoutine(a);
  // No step lies between the stop and this check: StopRoutine destroys the frame before it
  // returns.
  EXPECT_TRUE(gone1);
  EXPECT_FALSE(a.running());
  h.Step(2);
  // One tick at the start and two from the first Step(2) make 3, and the stop freezes it there.
  // The other routine goes on for two more frames and reaches 5.
  EXPECT_EQ(t1, 3);
  EXPECT_EQ(t2, 5);
  host->StopAllRoutines();
  EXPECT_TRUE(gone2);
  host->StopRoutine(a);  // stopping an ended routine does nothing
}

TEST_F(Routines, EndWithTheirOwner) {
  struct Case {
    const char* how;
    std::function<void(engine::testing::Harness&, Host*)> end;
  };
  std::vector<Case> cases = {
      {"destroyed", [](engine::testing::Harness&, Host* host) { Destroy(&host->gameObject()); }},
      {"switched off", [](engine::testing::Harness&, Host* host) { host->gameObject().SetActive(false); }},
      {"scene unloaded", [](engine::testing::Harness& h, Host*) {
         // Loading by index replaces the loaded scenes, so the empty scene 90 pushes out scene 91
         // and the host with it.
         SceneManager::Register(90, "Empty", [](Scene&) {});
         SceneManager::LoadScene(90);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    // The host is built by a scene of its own, so that unloading the scene takes it away as well.
    SceneManager::Register(91, "HostScene", [](Scene& s) { s.CreateObject("host")->AddComponent<Host>(); });
    h.LoadScene(91);
    Host* host = GameObject::Find("host")->GetComponent<Host>();
    bool gone = false;
    int ticks = 0;
    host->StartRoutine(host->Forever(&gone, &ticks));
    h.Step();
    c.end(h, host);
    // Destroy and LoadScene take effect at the end of a frame, so the result is checked after a
    // full step.
    h.Step();
    EXPECT_TRUE(gone);
    int seen = ticks;
    h.Step(3);
    EXPECT_EQ(ticks, seen);
  }
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  Host* host = MakeHost();
  host->gameObject().SetActive(false);
  bool gone = false;
  int ticks = 0;
  // The body does not run even up to its first wait, which is why ticks stays 0. The caller gets a
  // handle that is not running.
  RoutineHandle r = host->StartRoutine(host->Forever(&gone, &ticks));
  EXPECT_FALSE(r.running());
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "inactive"));
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  Host* host = MakeHost();
  std::vector<std::string> out;
  host->StartRoutine(host->Outer(&out));
  EXPECT_EQ(out, (std::vector<std::string>{"outer-1", "inner-1"}));
  h.Step();
  // One step is enough for both entries: when Inner returns, Outer goes on in the same frame
  // instead of waiting for the next.
  EXPECT_EQ(out, (std::vector<std::string>{"outer-1", "inner-1", "inner-2", "outer-2"}));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
  Host* host = MakeHost();
  bool gone = false;
  int ticks = 0;
  RoutineHandle bad = host->StartRoutine(host->Throws());
  host->StartRoutine(host->Forever(&gone, &ticks));
  h.Step(3);
  EXPECT_FALSE(bad.running());
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "routine went wrong"));
  // Throws fails in the first of the three steps. One tick at the start plus three resumes show
  // that its neighbour missed no frame.
  EXPECT_EQ(ticks, 4);
  EXPECT_FALSE(gone);
  // The other routine still runs, and its frame holds pointers to this test's locals: end it
  // with its owner here, while they exist.
  Destroy(&host->gameObject());
  h.Step();
  EXPECT_TRUE(gone);
}

TEST_F(Routines, WaitUntilAndAsyncOperations) {
  Host* host = MakeHost();
  bool flag = false, done = false;
  host->StartRoutine(host->Until(&flag, &done));
  h.Step(3);
  EXPECT_FALSE(done);
  flag = true;
  h.Step();
  EXPECT_TRUE(done);

  // The test and the routine's parameter share ownership, so the operation stays alive while it is
  // awaited.
  auto op = std::make_shared<Op>();
  bool resumed = false;
  struct Awaiter : Component {
    Routine Run(std::shared_ptr<Op> op, bool* resumed) {
      co_await op;
      *resumed = true;
    }
  };
  auto* aw = GameObject::Create("awaiter")->AddComponent<Awaiter>();
  aw->StartRoutine(aw->Run(op, &resumed));
  h.Step(2);
  EXPECT_FALSE(resumed);
  op->done = true;
  h.Step();
  EXPECT_TRUE(resumed);
}
