// The one event type: subscription order, cancelling while raised, a throwing handler, and
// subscriptions that end with their owner.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

class Listener : public Component {};

TEST(Events, HandlersRunInSubscriptionOrderAndChangesTakeEffectAtTheNextRaise) {
  Event<int> e;
  std::vector<std::string> heard;
  Subscription b;
  Subscription a = e.Subscribe([&](int v) {
    heard.push_back("a" + std::to_string(v));
    b.Cancel();                                                             // runs this time still
    e.Subscribe([&](int w) { heard.push_back("late" + std::to_string(w)); });  // from the next raise
  });
  b = e.Subscribe([&](int v) { heard.push_back("b" + std::to_string(v)); });
  EXPECT_EQ(e.count(), 2);
  e.Invoke(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));
  EXPECT_FALSE(b.active());
  a.Cancel();
  a.Cancel();  // twice is harmless
  e.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "late2"}));
  e.Clear();
  e.Invoke(3);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(e.count(), 0);
}

TEST(Events, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  engine::testing::Harness h;
  Event<> e("a test handler");
  std::vector<int> ran;
  e.Subscribe([&] { ran.push_back(1); });
  e.Subscribe([&] { throw std::runtime_error("the second one broke"); });
  e.Subscribe([&] { throw 42; });
  e.Subscribe([&] { ran.push_back(4); });
  EXPECT_NO_THROW(e.Invoke());
  EXPECT_EQ(ran, (std::vector<int>{1, 4}));
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "Exception in a test handler: the second one broke"));
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "Exception in a test handler: an exception of an unknown type"));
}

TEST(Events, ASubscriptionEndsWhenItsOwnerIsDestroyed) {
  engine::testing::Harness h;
  GameObject* go = GameObject::Create("listener");
  auto* owner = go->AddComponent<Listener>();
  Event<> e;
  int heard = 0, others = 0;
  Subscription sub = e.Subscribe(*owner, [&heard, owner] {
    (void)owner->name();  // would read a dead object if it ran after the owner went
    ++heard;
  });
  e.Subscribe([&] { ++others; });
  e.Invoke();
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(sub.active());

  Destroy(go);
  h.Step();  // removed at the end of the frame
  EXPECT_FALSE(sub.active());
  EXPECT_EQ(e.count(), 1);
  e.Invoke();
  EXPECT_EQ(heard, 1) << "the owner is gone: its handler must not run";
  EXPECT_EQ(others, 2);
  sub.Cancel();  // cancelling an ended subscription is harmless
}

TEST(Events, AHandleOutlivingItsEventCancelsNothing) {
  Subscription sub;
  {
    Event<> e;
    sub = e.Subscribe([] {});
    EXPECT_TRUE(sub.active());
  }
  EXPECT_FALSE(sub.active());
  sub.Cancel();
}

}  // namespace
