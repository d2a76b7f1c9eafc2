// The frame's fixed order: the engine's systems run at their slots whatever order they started
// in, around the components' Update and LateUpdate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"

using namespace engine;

namespace {

std::vector<std::string> g_order;

class Steps : public Component {
 protected:
  void Update() override { g_order.push_back("Update"); }
  void LateUpdate() override { g_order.push_back("LateUpdate"); }
};

const std::vector<FrameSlot>& AllSlots() {
  static const std::vector<FrameSlot> slots = [] {
    std::vector<FrameSlot> s;
    for (int i = 0; i < int(FrameSlot::Count); ++i) s.push_back(FrameSlot(i));
    return s;
  }();
  return slots;
}

TEST(FrameOrder, SystemsRunAtTheirSlotsWhateverOrderTheyStartedIn) {
  // What one frame must look like: step 1's input systems, the fixed step's contacts, Update,
  // animators then UI layout, LateUpdate, drawing, then the end of the frame.
  const std::vector<std::string> expected = {"window size", "audio",  "scripted input", "ui events",
                                             "world pointer", "adverts",     "trigger contacts",       "Update",
                                             "animators and tweens", "ui layout", "LateUpdate",
                                             "renderer",    "audio commit", "frame end"};
  std::vector<FrameSlot> forward = AllSlots(), backward = AllSlots(), interleaved;
  std::reverse(backward.begin(), backward.end());
  for (std::size_t i = 0; i < forward.size(); i += 2) interleaved.push_back(forward[i]);
  for (std::size_t i = 1; i < forward.size(); i += 2) interleaved.push_back(forward[i]);

  for (const auto* order : {&forward, &backward, &interleaved}) {
    engine::testing::HarnessOptions o;
    o.step = 0.02;  // one fixed step per frame
    engine::testing::Harness h(o);
    GameObject::Create("steps")->AddComponent<Steps>();
    std::vector<Subscription> subs;
    for (std::size_t i = 0; i < order->size(); ++i) {
      const FrameSlot slot = (*order)[i];
      subs.push_back(Engine::Subscribe(slot, [slot] { g_order.push_back(FrameSlotName(slot)); }));
      // A canvas switched on midway starts the UI again, which once moved its systems last.
      if (i == order->size() / 2) GameObject::Create("canvas")->AddComponent<Canvas>();
    }
    h.Step();  // the first frame: Start runs
    g_order.clear();
    h.Step();
    EXPECT_EQ(g_order, expected);
    for (Subscription& s : subs) s.Cancel();
    g_order.clear();
    h.Step();
    EXPECT_EQ(g_order, (std::vector<std::string>{"Update", "LateUpdate"})) << "cancelled systems stay quiet";
  }
}

TEST(FrameOrder, AThrowingSystemIsLoggedByNameAndTheFrameGoesOn) {
  engine::testing::Harness h;
  GameObject::Create("steps")->AddComponent<Steps>();
  Subscription bad = Engine::Subscribe(FrameSlot::UIEvents, [] { throw std::runtime_error("broken system"); });
  Subscription after = Engine::Subscribe(FrameSlot::UIEvents, [] { g_order.push_back("next in slot"); });
  h.Step();
  g_order.clear();
  h.Step();
  EXPECT_EQ(g_order, (std::vector<std::string>{"next in slot", "Update", "LateUpdate"}));
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "Exception in the frame step \"ui events\": broken system"));
  bad.Cancel();
  after.Cancel();
}

}  // namespace
