// The orthographic camera: screen and world points both ways, which camera is main, and the
// order cameras draw in.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "render_test_util.h"

namespace {
using namespace engine;

class RenderCamera : public render_test::RenderFixture {};

TEST_F(RenderCamera, ScreenAndWorldPointsConvertBothWaysAtSeveralWindowSizes) {
  struct Case {
    int w, h;
    float size;
    Vector3 camPos;
    Vector3 screen;  // bottom-left origin
    Vector3 world;
  } cases[] = {
      // 720 pixels tall, size 3.6: 100 pixels per unit, the screen centre on the camera.
      {1280, 720, 3.6f, {0, 0, -10}, {640, 360, 10}, {0, 0, 0}},
      {1280, 720, 3.6f, {0, 0, -10}, {0, 0, 10}, {-6.4f, -3.6f, 0}},
      {1280, 720, 3.6f, {2, 1, -10}, {740, 410, 10}, {3, 1.5f, 0}},
      // A smaller window shows the same world area with fewer pixels per unit.
      {640, 360, 3.6f, {0, 0, -10}, {640, 360, 10}, {6.4f, 3.6f, 0}},
      // Another shape shows more world sideways; the height in units stays 2 x size.
      {1000, 500, 5.f, {-1, 0, -10}, {0, 250, 10}, {-11, 0, 0}},
      {1000, 500, 5.f, {-1, 0, -10}, {500, 500, 10}, {-1, 5, 0}},
  };
  for (const Case& c : cases) {
    Renderer::Shutdown();
    StartRenderer(c.w, c.h);
    auto* go = GameObject::Create("cam");
    go->transform().SetLocalPosition(c.camPos);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    const Vector3 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(w.z, c.world.z, 1e-4);
    const Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    EXPECT_FLOAT_EQ(cam->worldView().height, 2 * c.size);
    Destroy(go);
    h.Step();
  }
}

TEST_F(RenderCamera, MouseAndCameraAgreeOnTheWindowSize) {
  h.Step();
  EXPECT_EQ(Input::state().screenWidth, 1280);
  Renderer::Shutdown();
  StartRenderer(800, 600);
  h.Step();
  EXPECT_EQ(Input::state().screenWidth, 800);
  EXPECT_EQ(Input::state().screenHeight, 600);
  auto* cam = MakeCamera();
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 600 / 7.2f);
  // The mouse at the top-right corner is the top-right corner of the view.
  const Vector3 corner = cam->ScreenToWorldPoint({800, 600, 0});
  EXPECT_NEAR(corner.x, 400 / (600 / 7.2f), 1e-4);
  EXPECT_NEAR(corner.y, 3.6f, 1e-4);
}

TEST_F(RenderCamera, MainIsTheTaggedCameraElseTheFirstToDraw) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* a = GameObject::Create("a")->AddComponent<Camera>();
  auto* b = GameObject::Create("b")->AddComponent<Camera>();
  a->depth = 1;
  b->depth = -1;
  EXPECT_EQ(Camera::main(), b);
  auto cams = Camera::allCameras();
  ASSERT_EQ(cams.size(), 2u);
  EXPECT_EQ(cams[0], b);
  EXPECT_EQ(cams[1], a);
  a->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderCamera, CamerasDrawLowestDepthFirstAndANothingCameraDrawsOnTop) {
  auto sheet = Texture::Solid(100, 100, 0xff0000ff, "red");
  auto* sr = MakeSprite("left", Sprite::FromTexture(sheet), {-3, 0, 0});
  sr->gameObject().layer = 0;
  auto green = Texture::Solid(100, 100, 0x00ff00ff, "green");
  auto* sr2 = MakeSprite("right", Sprite::FromTexture(green), {3, 0, 0});
  sr2->gameObject().layer = 5;

  // The world camera draws only layer 0; the overlay camera, drawn later, only layer 5 and
  // keeps the picture below.
  auto* world = MakeCamera({0, 0, 1, 1});
  world->cullingMask = 1 << 0;
  world->depth = 0;
  auto* overlayGo = GameObject::Create("overlay cam");
  auto* overlay = overlayGo->AddComponent<Camera>();
  overlay->depth = 5;
  overlay->clearFlags = CameraClearFlags::Nothing;
  overlay->cullingMask = 1 << 5;
  overlayGo->transform().SetLocalPosition({1, 0, -10});  // looks one unit further right

  auto shot = Shoot();
  using render_test::Near;
  using render_test::PixelAt;
  EXPECT_TRUE(Near(PixelAt(*shot, 340, 360), {255, 0, 0}));       // world camera: red at x -3
  EXPECT_TRUE(Near(PixelAt(*shot, 840, 360), {0, 255, 0}));       // overlay: green at 3, seen from 1
  EXPECT_TRUE(Near(PixelAt(*shot, 940, 360), {0, 0, 255}));       // background of the world camera
  // Now the overlay clears: only what it sees is left.
  overlay->clearFlags = CameraClearFlags::SolidColor;
  overlay->backgroundColor = {1, 1, 1, 1};
  shot = Shoot("second.png");
  EXPECT_TRUE(Near(PixelAt(*shot, 340, 360), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelAt(*shot, 840, 360), {0, 255, 0}));
}

}  // namespace
