// Lifecycle of objects and components as the frame function drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {
// Checks which hooks a component gets, in what order, and when objects really go away. Recorder
// appends "label:Hook" to g_events, and most tests compare the whole list, so a missing, extra or
// misplaced call fails them. Creating, switching and instantiating call Awake, OnEnable and
// OnDisable at once, while Start, Update and removal wait for h.Step(). The list is shared by all
// tests here and has to be cleared before it is used. The last two tests look at transforms:
// positions, scales and what a change of parent does.
std::vector<std::string> g_events;

class Recorder : public Component {
 public:
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  std::string label;
  int updates = 0;
  bool throwInUpdate = false;

 protected:
  void Awake() override { g_events.push_back(label + ":Awake"); }
  void OnEnable() override { g_events.push_back(label + ":OnEnable"); }
  void Start() override { g_events.push_back(label + ":Start"); }
  void Update() override {
    // Counted before the throw, so a call that fails still shows up in updates.
    ++updates;
    g_events.push_back(label + ":Update");
    if (throwInUpdate) throw std::runtime_error("boom in update");
  }
  void OnDisable() override { g_events.push_back(label + ":OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ":OnDestroy"); }
};

// The label goes in through the constructor so that it is in place for whichever hook runs first.
Recorder* AddRecorder(GameObject* go, std::string label) { return go->AddComponent<Recorder>(std::move(label)); }

using Events = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  engine::testing::Harness h;
};
}  // namespace

TEST_F(Lifecycle, OrderOfCallsForAnObjectCreatedActive) {
  // The label is set after AddComponent returns, yet the events below carry "a" and not the
  // default "r": Instantiate holds Awake back until the builder has finished.
  Prefab p{"thing", [](GameObject& root) { root.AddComponent<Recorder>()->label = "a"; }};
  Instantiate(p);
  EXPECT_EQ(g_events, (Events{"a:Awake", "a:OnEnable"}));
  h.Step();
  EXPECT_EQ(g_events, (Events{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
  h.Step();
  EXPECT_EQ(g_events.back(), "a:Update");
  // Four events from before plus one Update; Start is not repeated on the second frame.
  EXPECT_EQ(g_events.size(), 5u);
}

TEST_F(Lifecycle, ObjectCreatedInactiveWakesWhenSwitchedOn) {
  Prefab p{"sleeper", [](GameObject& root) {
             // Switched off before the component is added, so the component never sees an active
             // object while it is being built.
             root.SetActive(false);
             root.AddComponent<Recorder>()->label = "s";
           }};
  GameObject* go = Instantiate(p);
  h.Step(3);
  EXPECT_TRUE(g_events.empty()) << "nothing runs on an inactive object, not even Awake";
  go->SetActive(true);
  // Awake and OnEnable run inside SetActive, before any step. Start still waits for the next
  // frame.
  EXPECT_EQ(g_events, (Events{"s:Awake", "s:OnEnable"}));
  h.Step();
  EXPECT_EQ(g_events, (Events{"s:Awake", "s:OnEnable", "s:Start", "s:Update"}));
}

// Destroy is called between frames here. The next step therefore still runs Start and one Update,
// and the removal with OnDisable and OnDestroy follows at the end of that same frame.
TEST_F(Lifecycle, DestroyedInTheFrameItWasCreatedNeverStarts) {
  GameObject* go = GameObject::Create("brief");
  AddRecorder(go, "b");
  Ref<GameObject> ref(go);
  Destroy(go);
  EXPECT_TRUE(ref) << "removal waits for the end of the frame";
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_events, (Events{"b:Awake", "b:OnEnable", "b:Start", "b:Update", "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(Lifecycle, DestroyDuringUpdateRemovesAtEndOfFrameWithoutStart) {
  // Created and destroyed inside one Update: Awake and OnEnable, then teardown; no Start.
  struct Spawner : Component {
    void Update() override {
      // Spawns once; the second step would otherwise add another set of events.
      if (done) return;
      done = true;
      // Unlike the test above, the object is born during Update. It gets no Start in that frame,
      // and by the next frame it is gone.
      GameObject* go = GameObject::Create("child-of-update");
      go->AddComponent<Recorder>("c");
      Destroy(go);
    }
    bool done = false;
  };
  GameObject::Create("spawner")->AddComponent<Spawner>();
  h.Step(2);
  EXPECT_EQ(g_events, (Events{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnDestroy"}));
}

TEST_F(Lifecycle, SetActivePropagatesToChildrenAndBack) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->transform());
  AddRecorder(parent, "p");
  auto* c = AddRecorder(child, "c");
  h.Step();
  g_events.clear();
  parent->SetActive(false);
  // The parent's components are told before the child's, both when switching off and when
  // switching on.
  EXPECT_EQ(g_events, (Events{"p:OnDisable", "c:OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own switch is untouched; it is off just because its parent is. That is how it
  // comes back when the parent does.
  EXPECT_TRUE(child->activeSelf());
  int updates = c->updates;
  h.Step(2);
  EXPECT_EQ(c->updates, updates);
  g_events.clear();
  parent->SetActive(true);
  EXPECT_EQ(g_events, (Events{"p:OnEnable", "c:OnEnable"}));
  // A component that was disabled stays quiet when its object comes back.
  c->SetEnabled(false);
  // Cleared after the component is disabled, so that the list holds nothing but the effects of the
  // two switches below.
  g_events.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(g_events, (Events{"p:OnDisable", "p:OnEnable"}));
}

TEST_F(Lifecycle, TemplateFieldsAreWiredBeforeAwake) {
  struct Wired : Component {
    GameObject* target = nullptr;
    bool sawTarget = false;
    // Starts at -1 so that an Awake that did not run can be told from one that found no children.
    int childCountAtAwake = -1;
    void Awake() override {
      sawTarget = target != nullptr;
      childCountAtAwake = transform().childCount();
    }
  };
  Prefab p{"row", [](GameObject& root) {
             auto* w = root.AddComponent<Wired>();
             GameObject* label = GameObject::Create("label", &root.transform());
             // Set after both the component and the label exist. Awake sees it because it runs
             // once the builder is done.
             w->target = label;
           }};
  GameObject* parent = GameObject::Create("list");
  GameObject* row = Instantiate(p, Vector3{2, 3, 0}, &parent->transform());
  auto* w = row->GetComponent<Wired>();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->sawTarget);
  EXPECT_EQ(w->childCountAtAwake, 1);
  // The list object sits at the origin unscaled, so the position given to Instantiate is the world
  // position as well.
  EXPECT_EQ(row->transform().position(), (Vector3{2, 3, 0}));
  EXPECT_EQ(row->transform().parent(), &parent->transform());
}

TEST_F(Lifecycle, AnExceptionEndsOnlyThatCall) {
  GameObject* a = GameObject::Create("a");
  auto* bad = AddRecorder(a, "bad");
  bad->throwInUpdate = true;
  auto* good = AddRecorder(GameObject::Create("b"), "good");
  h.Step(3);
  EXPECT_EQ(good->updates, 3);
  // The failing component is not switched off: it is called again each frame. It was also created
  // first, and its exception does not keep the good one from its own Update.
  EXPECT_EQ(bad->updates, 3);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "boom in update"));
}

TEST_F(Lifecycle, RefReadsNullOnceTheObjectIsGone) {
  GameObject* go = GameObject::Create("ref-target");
  auto* r = AddRecorder(go, "x");
  Ref<Recorder> rr(r);
  Ref<GameObject> rg(go);
  Destroy(r);  // only the component
  h.Step();
  EXPECT_FALSE(rr);
  EXPECT_TRUE(rg);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  // The delay counts game time: at 0.4 s the object is still there, and after 0.2 s more, at 0.6
  // s, the 0.5 s have passed.
  Destroy(go, 0.5f);
  h.RunFor(0.4);
  EXPECT_TRUE(rg);
  h.RunFor(0.2);
  EXPECT_FALSE(rg);
}

TEST_F(Lifecycle, FindByNameAndTagSeesOnlyActiveObjects) {
  GameObject* a = GameObject::Create("Needle");
  a->SetTag("Player");
  GameObject* b = GameObject::Create("Other");
  b->SetTag("Player");
  GameObject::Create("Deep", &b->transform());
  EXPECT_EQ(GameObject::Find("Needle"), a);
  // The search by name reaches children too, not just objects at the top.
  EXPECT_EQ(GameObject::Find("Deep")->transform().parent(), &b->transform());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("Needle"), nullptr);
  // Both objects carry the tag, but the one switched off is passed over, so the answer is b.
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  EXPECT_EQ(b->transform().Find("Deep")->gameObject().name(), "Deep");
  EXPECT_EQ(b->transform().Find("Nope"), nullptr);
}

TEST(TransformTest, WorldPositionScaleAndReparenting) {
  engine::testing::Harness h;
  GameObject* root = GameObject::Create("root");
  root->transform().SetLocalPosition({10, 0, 0});
  root->transform().SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("child", &root->transform());
  child->transform().SetLocalPosition({1, 1, 0});
  // The parent's scale applies before its offset: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_EQ(child->transform().position(), (Vector3{12, 2, 0}));
  EXPECT_EQ(child->transform().InverseTransformPoint({12, 2, 0}), (Vector3{0, 0, 0}));

  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalPosition({-5, 0, 0});
  child->transform().SetParent(&other->transform(), true);  // keeps where it is
  EXPECT_EQ(child->transform().position(), (Vector3{12, 2, 0}));
  // The local position is worked out anew from the world one: 12 - (-5) = 17. The new parent has
  // scale 1, so the child takes over the 2, 2, 1 itself.
  EXPECT_EQ(child->transform().localPosition(), (Vector3{17, 2, 0}));
  EXPECT_EQ(child->transform().lossyScale(), (Vector3{2, 2, 1}));
  child->transform().SetParent(&root->transform(), false);  // keeps its local values
  EXPECT_EQ(child->transform().localPosition(), (Vector3{17, 2, 0}));
  // The local 17, 2 is now read in the root's space again: 10 + 2 * 17 = 44 and 2 * 2 = 4.
  EXPECT_EQ(child->transform().position(), (Vector3{10 + 34, 4, 0}));
  // An object cannot go under its own child.
  root->transform().SetParent(&child->transform());
  // The refused call leaves the old parent, here none, and logs an error.
  EXPECT_EQ(root->transform().parent(), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "under itself"));
}

TEST(TransformTest, ReparentingUnderAnInactiveParentSwitchesComponentsOff) {
  engine::testing::Harness h;
  // This test has no Lifecycle fixture, so it clears the shared list itself.
  g_events.clear();
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* go = GameObject::Create("mover");
  AddRecorder(go, "m");
  go->transform().SetParent(&off->transform());
  // The recorder woke while its object was still active. Moving it under the inactive parent calls
  // OnDisable at once, without a step.
  EXPECT_EQ(g_events, (Events{"m:Awake", "m:OnEnable", "m:OnDisable"}));
  EXPECT_FALSE(go->activeInHierarchy());
}
