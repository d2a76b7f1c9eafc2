// Pointer events: fingers and the mouse entering, leaving, pressing and clicking UI rectangles;
// which element is hit; bubbling to the nearest listener; the selected element.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "ui_test_util.h"

namespace {
using namespace engine;
using ui_test::K;
using Log = std::vector<std::string>;

class Thrower : public Component {
 protected:
  void OnPointerClick(PointerEventData&) override { throw std::runtime_error("broken button"); }
};

class UIEvents : public ui_test::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    a = Box("A", {100, 100, 200, 100});
    b = Box("B", {300, 100, 200, 100});
    Listen(a->gameObject(), "A");
    Listen(b->gameObject(), "B");
  }
  Image* a = nullptr;
  Image* b = nullptr;
  const Vector2 onA{150, 150}, onB{350, 150}, nowhere{900, 600};
};

TEST_F(UIEvents, AFingerSlidingAcrossTwoButtonsLeavesTheFirstAndEntersTheSecond) {
  Do(K::TouchDown, onA);
  EXPECT_EQ(log, (Log{"A enter", "A down"}));
  Do(K::TouchMove, onB);
  EXPECT_EQ(log, (Log{"A enter", "A down", "A exit", "B enter"}));
  // Released over B: A took the press, so A hears the release; neither is clicked.
  Do(K::TouchUp, onB);
  EXPECT_EQ(log, (Log{"A enter", "A down", "A exit", "B enter", "A up", "B exit"}));
  Frame();
  EXPECT_EQ(log.size(), 6u) << "nothing more once the finger is gone";

  // Pressed on A, over B and back: released where it was pressed, so A is clicked.
  log.clear();
  Do(K::TouchDown, onA, 1);
  Do(K::TouchMove, onB, 1);
  Do(K::TouchMove, onA, 1);
  Do(K::TouchUp, onA, 1);
  EXPECT_EQ(log, (Log{"A enter", "A down", "A exit", "B enter", "B exit", "A enter", "A up", "A click", "A exit"}));

  // A tap within one frame.
  log.clear();
  Queue(K::TouchDown, onB, 2);
  Queue(K::TouchUp, onB, 2);
  Frame();
  EXPECT_EQ(log, (Log{"B enter", "B down", "B up", "B click", "B exit"}));
}

TEST_F(UIEvents, EachFingerIsAPointerOfItsOwn) {
  Queue(K::TouchDown, onA, 0);
  Queue(K::TouchDown, onB, 1);
  Frame();
  EXPECT_EQ(log, (Log{"A enter", "A down", "B enter", "B down"}));
  log.clear();
  Do(K::TouchUp, onB, 1);
  EXPECT_EQ(log, (Log{"B up", "B click", "B exit"}));
  log.clear();
  Do(K::TouchMove, nowhere, 0);
  EXPECT_EQ(log, (Log{"A exit"}));
  Do(K::TouchUp, nowhere, 0);
  EXPECT_EQ(log, (Log{"A exit", "A up"}));
}

TEST_F(UIEvents, TheMouseHoversPressesAndClicks) {
  Frame();
  EXPECT_TRUE(log.empty()) << "a mouse that never moved points at nothing";
  Do(K::MouseMove, onA);
  EXPECT_EQ(log, (Log{"A enter"}));
  EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
  Do(K::MouseDown, onA);
  Do(K::MouseUp, onA);
  EXPECT_EQ(log, (Log{"A enter", "A down", "A up", "A click"}));
  log.clear();
  // Pressed on A, released on B: no click.
  Do(K::MouseDown, onA);
  Do(K::MouseMove, onB);
  Do(K::MouseUp, onB);
  EXPECT_EQ(log, (Log{"A down", "A exit", "B enter", "A up"}));
  log.clear();
  Do(K::MouseMove, nowhere);
  EXPECT_EQ(log, (Log{"B exit"}));
  EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}

TEST_F(UIEvents, TheMousePositionATouchLeavesBehindPressesNothing) {
  // SDL moves the mouse along with a finger; once the finger is up the mouse stays parked.
  Queue(K::TouchDown, onA);
  Queue(K::MouseMove, onA);
  Frame();
  Do(K::TouchUp, onA);
  Frame();
  Frame();
  EXPECT_EQ(log, (Log{"A enter", "A down", "A up", "A click", "A exit"}));
  // A real mouse movement brings the mouse back.
  Do(K::MouseMove, Vector2{160, 150});
  EXPECT_EQ(log.back(), "A enter");
}

TEST_F(UIEvents, PointerCallsBubbleToTheNearestListener) {
  Button* button = UIFactory::CreateButton(root(), "Play", "Play", {200, 60});
  RectTransform::Of(button->gameObject())->Set({0, 0}, {0, 0}, {700, 300}, {200, 60}, {0, 0});
  Listen(button->gameObject(), "button");
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  // The label catches the pointer too (an image with no listener of its own).
  button->gameObject().transform().Find("Text")->gameObject().GetComponent<engine::Text>()->raycastTarget = true;
  Image* icon = Box("icon", {10, 10, 30, 30}, &button->transform());
  Listen(icon->gameObject(), "icon");

  Click({800, 330});  // on the label
  EXPECT_EQ(log, (Log{"button enter", "button down", "button up", "button click"}));
  EXPECT_EQ(clicks, 1);
  log.clear();
  Click({720, 320});  // on the icon, which listens itself: the button only sees the pointer enter its area
  EXPECT_EQ(log, (Log{"icon enter", "icon down", "icon up", "icon click"}));
  EXPECT_EQ(clicks, 1);

  // The right button presses but does not click a button.
  log.clear();
  Do(K::MouseMove, {800, 330});
  Do(K::MouseDown, {800, 330}, 0, 1);
  Do(K::MouseUp, {800, 330}, 0, 1);
  EXPECT_EQ(log, (Log{"icon exit", "button down", "button up", "button click"}));
  EXPECT_EQ(clicks, 1);

  // A listener that throws is logged; the others on the object still hear the click.
  button->gameObject().AddComponent<Thrower>();
  log.clear();
  Click({800, 330});
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "broken button"));
}

TEST_F(UIEvents, TheTopmostActiveRaycastTargetIsHit) {
  EventSystem& es = EventSystem::current();
  Image* over = Box("over", {200, 150, 40, 40});  // later sibling: drawn over A
  EXPECT_EQ(es.RaycastTop(onA), &a->gameObject());
  EXPECT_EQ(es.RaycastTop({210, 160}), &over->gameObject());
  a->transform().SetAsLastSibling();
  EXPECT_EQ(es.RaycastTop({210, 160}), &a->gameObject());
  EXPECT_EQ(es.RaycastAll({210, 160}), (std::vector<GameObject*>{&a->gameObject(), &over->gameObject()}));

  // Another canvas sorted above covers this one, even though it was made later and sorts by order.
  Canvas* top = UIFactory::CreateCanvas("Top", 5);
  Image* cover = Box("cover", {0, 0, 1280, 720}, &top->transform());
  EXPECT_EQ(es.RaycastTop(onA), &cover->gameObject());
  top->sortingOrder = -1;
  EXPECT_EQ(es.RaycastTop(onA), &a->gameObject());
  top->sortingOrder = 5;

  // Not a target, switched off, faded by a group that lets pointers through, or masked out.
  cover->raycastTarget = false;
  EXPECT_EQ(es.RaycastTop(onA), &a->gameObject());
  cover->raycastTarget = true;
  cover->SetEnabled(false);
  EXPECT_EQ(es.RaycastTop(onA), &a->gameObject());
  cover->SetEnabled(true);
  auto* group = top->gameObject().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(es.RaycastTop(onA), &a->gameObject());
  group->blocksRaycasts = true;
  top->gameObject().SetActive(false);
  EXPECT_EQ(es.RaycastTop(onA), &a->gameObject());

  Image* viewport = Box("viewport", {600, 100, 100, 100});
  viewport->gameObject().AddComponent<RectMask2D>();
  Image* inside = Box("inside", {50, 50, 100, 100}, &viewport->transform());  // reaches past the viewport
  EXPECT_EQ(es.RaycastTop({680, 180}), &inside->gameObject());
  EXPECT_EQ(es.RaycastTop({720, 220}), nullptr);
  EXPECT_EQ(es.RaycastTop(nowhere), nullptr);
}

TEST_F(UIEvents, LetterboxedWindowsHitTheSameElements) {
  Input::state().screenWidth = 1600;  // bars of 160 pixels at the sides
  Do(K::MouseMove, {160 + 150, 150});
  EXPECT_EQ(log, (Log{"A enter"}));
  Do(K::MouseMove, {150, 150});  // canvas x -10
  EXPECT_EQ(log, (Log{"A enter", "A exit"}));
  Input::state().screenWidth = 1280;
}

TEST_F(UIEvents, PressingAControlSelectsItAndPressingElsewhereClearsTheSelection) {
  EventSystem& es = EventSystem::current();
  Toggle* toggle = UIFactory::CreateToggle(root(), "step", "Step", false);
  RectTransform::Of(toggle->gameObject())->Set({0, 0}, {0, 0}, {600, 400}, {200, 40}, {0, 0});
  Button* other = UIFactory::CreateButton(root(), "other", "Other");
  RectTransform::Of(other->gameObject())->Set({0, 0}, {0, 0}, {900, 400}, {200, 40}, {0, 0});
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr);

  Click({615, 420});  // the toggle's box
  EXPECT_EQ(es.currentSelectedGameObject(), &toggle->gameObject());
  EXPECT_TRUE(toggle->IsSelected());
  Click({950, 420});
  EXPECT_EQ(es.currentSelectedGameObject(), &other->gameObject());
  Click(onA);  // an image, not a control
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr);

  // A control that is not interactable selects nothing.
  EXPECT_TRUE(toggle->isOn()) << "the first click switched it on";
  toggle->SetInteractable(false);
  Click({615, 420});
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
  EXPECT_TRUE(toggle->isOn());

  // A touch selects as well; a destroyed selection reads as none.
  toggle->SetInteractable(true);
  Do(K::TouchDown, {615, 420});
  Do(K::TouchUp, {615, 420});
  EXPECT_EQ(es.currentSelectedGameObject(), &toggle->gameObject());
  Destroy(&toggle->gameObject());
  Frame();
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr);

  es.SetSelectedGameObject(&other->gameObject());
  EXPECT_EQ(es.currentSelectedGameObject(), &other->gameObject());
}

}  // namespace
