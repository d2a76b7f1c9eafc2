// Trigger contacts between box areas, in fixed steps of 0.02 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/scene/game_object.h"
#include "anim_test_support.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Notes every trigger call as "<listener>:<kind>:<other object>".
class Listener : public Component {
 public:
  explicit Listener(std::string l) : label(std::move(l)) {}
  std::string label;
  bool disableOtherOnEnter = false;

 protected:
  void OnTriggerEnter2D(Collider2D& other) override {
    g_calls.push_back(label + ":enter:" + other.gameObject().name());
    if (disableOtherOnEnter) other.SetEnabled(false);
  }
  void OnTriggerStay2D(Collider2D& other) override { g_calls.push_back(label + ":stay:" + other.gameObject().name()); }
  void OnTriggerExit2D(Collider2D& other) override { g_calls.push_back(label + ":exit:" + other.gameObject().name()); }
};

using Calls = std::vector<std::string>;

class Triggers : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = true) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition({at.x, at.y, 0});
    auto* c = go->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    go->AddComponent<Listener>(name + "1");
    return go;
  }
  engine::testing::Harness h{animtest::Step(0.02)};  // one fixed step per frame
};

TEST_F(Triggers, BeginStayEndInOrder) {
  Box("detector", {0, 0}, {1, 1});
  GameObject* note = Box("note", {0, -3}, {1, 1});
  note->AddComponent<Listener>("note2");  // a second component on the same object hears it too
  h.Step();
  EXPECT_TRUE(g_calls.empty());
  // Move into overlap (edges 0.5 apart -> overlapping by 0.5).
  note->transform().SetPosition({0, -0.5f, 0});
  h.Step();
  EXPECT_EQ(g_calls, (Calls{"detector1:enter:note", "note1:enter:detector", "note2:enter:detector",
                            "detector1:stay:note", "note1:stay:detector", "note2:stay:detector"}));
  g_calls.clear();
  h.Step(2);
  EXPECT_EQ(g_calls.size(), 6u);
  EXPECT_EQ(g_calls[0], "detector1:stay:note");
  g_calls.clear();
  // Edges that only touch do not overlap.
  note->transform().SetPosition({0, -1, 0});
  h.Step(2);
  EXPECT_EQ(g_calls, (Calls{"detector1:exit:note", "note1:exit:detector", "note2:exit:detector"}));
  EXPECT_EQ(Physics2D::contactCount(), 0);
}

TEST_F(Triggers, StayComesOnEveryFixedStep) {
  h.SetStep(0.1);  // five fixed steps per frame
  Box("a", {0, 0}, {1, 1});
  Box("b", {0.2f, 0.2f}, {1, 1});
  h.Step();
  int stays = 0, enters = 0;
  for (auto& c : g_calls) {
    stays += c == "a1:stay:b";
    enters += c == "a1:enter:b";
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(stays, 5);
}

TEST_F(Triggers, WhoTouchesWhom) {
  Box("solidA", {0, 0}, {1, 1}, false);
  Box("solidB", {0, 0}, {1, 1}, false);      // two solids: no calls
  Box("far", {5, 0}, {1, 1});
  GameObject* twin = Box("twin", {5, 0}, {1, 1});
  twin->AddComponent<BoxCollider2D>()->size = {1, 1};  // a second collider on the same object
  h.Step();
  // far and twin overlap once per collider of twin; the solids never.
  Calls expected{"far1:enter:twin", "twin1:enter:far", "far1:enter:twin", "twin1:enter:far",
                 "far1:stay:twin", "twin1:stay:far", "far1:stay:twin", "twin1:stay:far"};
  EXPECT_EQ(g_calls, expected);

  // Offset and scale move and size the area.
  g_calls.clear();
  GameObject* scaled = Box("scaled", {10, 0}, {1, 1});
  scaled->transform().SetLocalScale({4, 1, 1});  // spans x 8..12
  GameObject* offset = Box("offset", {14, 0}, {1, 1});
  offset->GetComponent<BoxCollider2D>()->offset = {-2.4f, 0};  // spans x 11.1..12.1
  h.Step();
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "scaled1:enter:offset"), g_calls.end());
}

TEST_F(Triggers, ColumnsAndRowsFindTheSameContacts) {
  // A column of boxes (the lane-array player's notes) and a row, each box overlapping the next
  // and a wide one lying across both: the same pairs whichever way the boxes spread.
  for (bool column : {true, false}) {
    g_calls.clear();
    std::vector<GameObject*> made;
    for (int i = 0; i < 300; ++i)
      made.push_back(Box("b" + std::to_string(i), column ? Vector2{0, i * 0.9f} : Vector2{i * 0.9f, 0}, {1, 1}));
    made.push_back(Box("across", column ? Vector2{0, 50} : Vector2{50, 0}, column ? Vector2{3, 0.5f} : Vector2{0.5f, 3}));
    h.Step();
    // 299 neighbour pairs, and the wide box over b55 (50 / 0.9 = 55.6) and b56.
    EXPECT_EQ(Physics2D::contactCount(), 301) << (column ? "column" : "row");
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "across1:enter:b55"), g_calls.end());
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "b561:enter:across"), g_calls.end());
    for (GameObject* go : made) Destroy(go);
    h.Step();
  }
}

TEST_F(Triggers, DisablingOrDestroyingEndsTheContact) {
  GameObject* a = Box("a", {0, 0}, {1, 1});
  GameObject* b = Box("b", {0, 0}, {1, 1});
  GameObject* c = Box("c", {0, 0}, {1, 1});
  h.Step();
  g_calls.clear();
  b->GetComponent<BoxCollider2D>()->SetEnabled(false);
  // At once, not at the next fixed step; both sides hear it.
  EXPECT_EQ(g_calls, (Calls{"a1:exit:b", "b1:exit:a", "b1:exit:c", "c1:exit:b"}));
  g_calls.clear();
  Destroy(c);
  h.Step();
  // Destroy asked in the last frame: c is gone for the next fixed step.
  EXPECT_EQ(g_calls, (Calls{"a1:exit:c", "c1:exit:a"}));
  g_calls.clear();
  a->SetActive(false);
  h.Step();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Physics2D::contactCount(), 0);

  // Switched back on, they meet again.
  b->GetComponent<BoxCollider2D>()->SetEnabled(true);
  a->SetActive(true);
  h.Step();
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a1:enter:b"), 1);
}

TEST_F(Triggers, ACallThatEndsAContactStopsItsLaterCalls) {
  GameObject* miss = Box("miss", {0, 0}, {1, 1});
  miss->GetComponent<Listener>()->disableOtherOnEnter = true;
  Box("note", {0, 0}, {1, 1});
  h.Step();
  // The detector switched the note's area off on enter: the note never hears enter, only exit.
  EXPECT_EQ(g_calls, (Calls{"miss1:enter:note", "miss1:exit:note", "note1:exit:miss"}));
}

}  // namespace
