#pragma once
// Shared pieces of the UI tests: a headless engine with one canvas, scripted pointer events
// one frame at a time (window pixels, origin bottom-left; the 1280 by 720 window maps one to
// one onto the reference canvas), and a component that records the pointer calls it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "engine/time/time.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"

namespace ui_test {

// Records "<tag> enter", "<tag> exit", "<tag> down", "<tag> up", "<tag> click".
class PointerLog : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string tag;

 protected:
  void OnPointerEnter(engine::PointerEventData&) override { Add("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Add("exit"); }
  void OnPointerDown(engine::PointerEventData&) override { Add("down"); }
  void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
  void OnPointerClick(engine::PointerEventData&) override { Add("click"); }

 private:
  void Add(const char* what) {
    if (log) log->push_back(tag + " " + what);
  }
};

class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window these tests point into (a renderer test before may have left another size).
    engine::Input::state().screenWidth = 1280;
    engine::Input::state().screenHeight = 720;
    canvas = engine::UIFactory::CreateCanvas("Canvas");
  }

  engine::Transform* root() { return &canvas->transform(); }

  // An image at canvas rectangle (x, y, w, h) (lower-left corner), under `parent` or the canvas.
  engine::Image* Box(const std::string& name, engine::Rect r, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : root());
    engine::RectTransform::Of(*go)->Set({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
    return go->AddComponent<engine::Image>();
  }

  PointerLog* Listen(engine::GameObject& go, const std::string& tag) {
    auto* l = go.AddComponent<PointerLog>();
    l->log = &log;
    l->tag = tag;
    return l;
  }

  // Schedules an event for the next frame (several may be queued before Frame()).
  void Queue(engine::ScriptedEvent::Kind kind, engine::Vector2 at, int finger = 0, int button = 0) {
    engine::ScriptedEvent e;
    e.kind = kind;
    e.atFrame = engine::Time::frameCount() + 1;
    e.position = at;
    e.finger = finger;
    e.button = button;
    h.input().Add(e);
  }
  void Frame() { h.Step(); }
  void Do(engine::ScriptedEvent::Kind kind, engine::Vector2 at, int finger = 0, int button = 0) {
    Queue(kind, at, finger, button);
    Frame();
  }
  void Type(const std::string& typed) {
    engine::ScriptedEvent e;
    e.kind = engine::ScriptedEvent::Kind::Text;
    e.atFrame = engine::Time::frameCount() + 1;
    e.text = typed;
    h.input().Add(e);
  }
  void Key(engine::KeyCode k) {
    h.input().KeyDownOnFrame(engine::Time::frameCount() + 1, k);
    h.input().KeyUpOnFrame(engine::Time::frameCount() + 2, k);
    h.Step(2);
  }
  void Click(engine::Vector2 at) {
    Do(engine::ScriptedEvent::Kind::MouseMove, at);
    Do(engine::ScriptedEvent::Kind::MouseDown, at);
    Do(engine::ScriptedEvent::Kind::MouseUp, at);
  }

  engine::testing::Harness h;
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

using K = engine::ScriptedEvent::Kind;

}  // namespace ui_test
