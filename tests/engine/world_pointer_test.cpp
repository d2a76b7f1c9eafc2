// The mouse on scene objects: presses through the camera onto 2D hit areas, the topmost drawn
// object taking them, never through a UI element over it; and the editors' middle-button pan
// and wheel zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/world_pointer.h"
#include "engine/render/camera.h"
#include "engine/render/camera_pan_zoom.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/ui_test_util.h"

using namespace engine;
using ui_test::K;

namespace {

class MouseLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string tag;

 protected:
  void OnMouseDown() override { log->push_back(tag + " down"); }
  void OnMouseDrag() override { log->push_back(tag + " drag"); }
  void OnMouseUp() override { log->push_back(tag + " up"); }
};

class WorldPointerTest : public ui_test::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 3.6f;  // 100 window pixels per world unit at 1280 x 720
  }

  // A 1 x 1 unit object centred at `at` with a hit area, drawn at `order` (no renderer when
  // `order` is null).
  GameObject* Thing(const std::string& tag, Vector2 at, const int* order) {
    GameObject* go = GameObject::Create(tag);
    go->transform().SetLocalPosition({at.x, at.y, 0});
    if (order) {
      auto* r = go->AddComponent<SpriteRenderer>();
      r->sprite = Sprite::FromTexture(Texture::Solid(100, 100, 0xffffffff), {0.5f, 0.5f});
      r->sortingOrder = *order;
    }
    auto* box = go->AddComponent<BoxCollider2D>();
    if (order) {
      EXPECT_TRUE(box->FitToSprite());
    }
    auto* l = go->AddComponent<MouseLog>();
    l->log = &log;
    l->tag = tag;
    return go;
  }

  // The window point of a world point.
  Vector2 At(Vector2 world) {
    const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }

  Camera* camera = nullptr;
};

TEST_F(WorldPointerTest, TheTopmostDrawnObjectTakesThePressAndHearsDragAndUp) {
  const int low = 1, high = 5;
  Thing("back", {0, 0}, &high);
  Thing("front", {0.2f, 0}, &high);  // same order, made later: drawn over "back"
  Thing("under", {0, 0.2f}, &low);
  Thing("bare", {0, 0}, nullptr);   // no renderer: below everything drawn
  Thing("alone", {3, -2}, nullptr);
  Frame();
  Do(K::MouseMove, At({0.1f, 0.1f}));
  Do(K::MouseDown, At({0.1f, 0.1f}));
  EXPECT_EQ(log, (std::vector<std::string>{"front down"}));
  // Dragging goes on off the area, once a frame, until the button is let go.
  Do(K::MouseMove, At({3, 2}));
  Frame();
  Do(K::MouseUp, At({3, 2}));
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"front down", "front drag", "front drag", "front up"}));

  // An area without a renderer takes a press where it lies alone; over nothing, nobody does.
  log.clear();
  Do(K::MouseDown, At({3.2f, -2.2f}));
  Do(K::MouseUp, At({3.2f, -2.2f}));
  Do(K::MouseDown, At({-3, -3}));
  Do(K::MouseUp, At({-3, -3}));
  EXPECT_EQ(log, (std::vector<std::string>{"alone down", "alone up"}));
}

TEST_F(WorldPointerTest, SeeThroughPixelsCanBeLeftOutOfAnArea) {
  const int low = 0, high = 1;
  Thing("behind", {0, 0}, &low);
  GameObject* front = Thing("front", {0, 0}, &high);
  // The front picture's left half is see-through.
  std::vector<std::uint8_t> px(100 * 100 * 4, 255);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) px[(std::size_t(y) * 100 + std::size_t(x)) * 4 + 3] = 0;
  auto* r = front->GetComponent<SpriteRenderer>();
  r->sprite = Sprite::FromTexture(std::make_shared<Texture>(100, 100, px), {0.5f, 0.5f});
  Frame();
  EXPECT_EQ(WorldPointer::Pick(At({-0.25f, 0})), front) << "the whole box, by default";
  front->GetComponent<BoxCollider2D>()->alphaHitMinimum = 0.1f;
  EXPECT_EQ(WorldPointer::Pick(At({-0.25f, 0}))->name(), "behind");
  EXPECT_EQ(WorldPointer::Pick(At({0.25f, 0})), front);
  r->flipX = true;  // mirrored: the see-through half is on the right now
  EXPECT_EQ(WorldPointer::Pick(At({0.25f, 0}))->name(), "behind");
  EXPECT_EQ(WorldPointer::Pick(At({-0.25f, 0})), front);
  EXPECT_FLOAT_EQ(r->AlphaAt({-0.25f, 0}), 1.f);
  EXPECT_FLOAT_EQ(r->AlphaAt({3, 3}), 0.f) << "outside the sprite";
}

TEST_F(WorldPointerTest, PicksThroughTheCameraAndItsLayers) {
  const int order = 0;
  GameObject* far = Thing("far", {8, 3}, &order);
  GameObject* hidden = Thing("hidden", {-8, -3}, &order);
  hidden->layer = 4;
  camera->transform().SetPosition({8, 3, -10});
  camera->orthographicSize = 1.8f;  // zoomed in: 200 pixels per unit
  Frame();
  // The middle of the window is the camera's point; a quarter unit off is 50 pixels off.
  EXPECT_EQ(WorldPointer::Pick({640, 360}), far);
  EXPECT_EQ(WorldPointer::Pick({640 + 90, 360}), far);
  EXPECT_EQ(WorldPointer::Pick({640 + 110, 360}), nullptr);
  const Vector3 w = WorldPointer::ToWorld({640 + 50, 360 - 100});
  EXPECT_FLOAT_EQ(w.x, 8.25f);
  EXPECT_FLOAT_EQ(w.y, 2.5f);
  // A layer the camera does not draw cannot be picked.
  camera->transform().SetPosition({-8, -3, -10});
  EXPECT_EQ(WorldPointer::Pick({640, 360}), hidden);
  camera->cullingMask = ~(1 << 4);
  EXPECT_EQ(WorldPointer::Pick({640, 360}), nullptr);
}

TEST_F(WorldPointerTest, AUIPanelOverTheObjectKeepsThePress) {
  const int order = 0;
  Thing("thing", {0, 0}, &order);
  // A panel over the object's left half (window 590..640 is world -0.5..0).
  Box("panel", {540, 300, 100, 120});
  Frame();
  Do(K::MouseDown, At({-0.25f, 0}));
  Do(K::MouseUp, At({-0.25f, 0}));
  EXPECT_TRUE(log.empty());
  Do(K::MouseDown, At({0.25f, 0}));
  Do(K::MouseUp, At({0.25f, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"thing down", "thing up"}));
}

TEST_F(WorldPointerTest, APressedObjectSwitchedOffHearsNothingMoreAndThePressEnds) {
  const int order = 0;
  GameObject* go = Thing("thing", {0, 0}, &order);
  Frame();
  Do(K::MouseDown, At({0, 0}));
  go->SetActive(false);
  Frame();
  Frame();
  EXPECT_EQ(WorldPointer::pressed(), nullptr);
  go->SetActive(true);
  Frame();  // the button is still held: no drag reaches it, the press is over
  Do(K::MouseUp, At({0, 0}));
  Do(K::MouseDown, At({0, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"thing down", "thing down"}));
}

TEST_F(WorldPointerTest, MiddleButtonPanKeepsTheGrabbedPointUnderTheCursor) {
  CameraPan pan;
  Vector3 grabbed;
  auto frame = [&](K kind, Vector2 at) {
    Queue(kind, at, 0, 2);
    Frame();
    pan.Update(*camera, grabbed);
  };
  frame(K::MouseMove, {640, 360});
  frame(K::MouseDown, {640, 360});
  EXPECT_TRUE(pan.panning());
  EXPECT_FLOAT_EQ(grabbed.x, 0);
  frame(K::MouseMove, {740, 160});  // one unit right, two down
  EXPECT_FLOAT_EQ(camera->transform().position().x, -1);
  EXPECT_FLOAT_EQ(camera->transform().position().y, 2);
  const Vector3 under = camera->ScreenToWorldPoint({740, 160, 0});
  EXPECT_FLOAT_EQ(under.x, 0);
  EXPECT_FLOAT_EQ(under.y, 0);
  // Holding still moves nothing more; letting go ends the pan.
  frame(K::MouseMove, {740, 160});
  EXPECT_FLOAT_EQ(camera->transform().position().x, -1);
  frame(K::MouseUp, {740, 160});
  EXPECT_FALSE(pan.panning());
  frame(K::MouseMove, {100, 100});
  EXPECT_FLOAT_EQ(camera->transform().position().x, -1);

  // A middle press over a panel pans nothing.
  Box("panel", {0, 0, 200, 200});
  frame(K::MouseDown, {100, 100});
  frame(K::MouseMove, {150, 150});
  EXPECT_FALSE(pan.panning());
  EXPECT_FLOAT_EQ(camera->transform().position().x, -1);
}

TEST_F(WorldPointerTest, WheelForwardZoomsInWithinBoundsAndNotOverPanels) {
  camera->orthographicSize = 5;
  // One notch forward is 0.1 of the axis: with scrollMult 2 the size shrinks by 0.2.
  Do(K::MouseMove, {640, 360});
  Queue(K::Scroll, {0, 1});
  Frame();
  EXPECT_FLOAT_EQ(WheelAxis(), 0.1f);
  EXPECT_FLOAT_EQ(ZoomCamera(*camera, WheelAxis(), 2), 4.8f);
  Queue(K::Scroll, {0, -3});
  Frame();
  EXPECT_NEAR(ZoomCamera(*camera, WheelAxis(), 2), 5.4f, 1e-5);
  // However far the wheel turns, the size stays positive (and bounded above).
  EXPECT_FLOAT_EQ(ZoomCamera(*camera, 1000, 1), kMinOrthographicSize);
  EXPECT_FLOAT_EQ(ZoomCamera(*camera, -1e9f, 1), kMaxOrthographicSize);
  EXPECT_FLOAT_EQ(ZoomCamera(*camera, std::numeric_limits<float>::quiet_NaN(), 1), kMaxOrthographicSize);
  // Over a panel the wheel is the panel's.
  Box("panel", {600, 300, 100, 100});
  Queue(K::Scroll, {0, 1});
  Frame();
  EXPECT_EQ(WheelAxis(), 0);
}

}  // namespace
