// Headless drawing checked pixel by pixel through screenshots: placement, pivots, mirroring,
// tint and alpha, rotation, draw order, culling, texture updates and the overlay API.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "render_test_util.h"

namespace {
using namespace engine;
using render_test::Near;
using render_test::PixelAt;
using render_test::Rgba;

class RenderDraw : public render_test::RenderFixture {};

// 100 by 50: left half green, right half white.
std::shared_ptr<Texture> HalfAndHalf() {
  std::vector<std::uint8_t> px(100 * 50 * 4);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      std::uint8_t* p = &px[(y * 100 + x) * 4];
      p[0] = x < 50 ? 0 : 255;
      p[1] = 255;
      p[2] = x < 50 ? 0 : 255;
      p[3] = 255;
    }
  return std::make_shared<Texture>(100, 50, std::move(px), "halves");
}

TEST_F(RenderDraw, SpritesLandWhereTheCameraSaysWithPivotsMirroringTintAndAlpha) {
  MakeCamera({0, 0, 1, 1});  // blue background, 100 px per unit, origin at (640, 360)
  auto red = Texture::Solid(100, 100, 0xff0000ff, "red");
  // Centre pivot at (-3, 0): covers x 290..390, y 310..410 (from the top).
  MakeSprite("red", Sprite::FromTexture(red), {-3, 0, 0});
  // Bottom-left pivot at (1, 1): covers x 740..840, rows 210..260.
  auto halves = HalfAndHalf();
  MakeSprite("plain", Sprite::Create(halves, Rect{0, 0, 100, 50}, {0, 0}), {1, 1, 0});
  // The same, mirrored about its pivot at (1, -1): covers x 640..740, green half on the right.
  auto* flipped = MakeSprite("mirrored", Sprite::Create(halves, Rect{0, 0, 100, 50}, {0, 0}), {1, -1, 0});
  flipped->flipX = true;
  // White tinted red at half alpha over the blue background, at (-3, -2.5): bottom-edge pivot.
  auto white = Texture::Solid(40, 40, 0xffffffff, "white");
  auto* ghost = MakeSprite("ghost", Sprite::FromTexture(white, {0.5f, 0}), {-3, -2.5f, 0});
  ghost->color = {1, 0, 0, 0.5f};

  auto shot = Shoot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 1280);
  EXPECT_EQ(shot->height(), 720);
  const Rgba blue{0, 0, 255}, redPx{255, 0, 0}, green{0, 255, 0}, whitePx{255, 255, 255};
  EXPECT_TRUE(Near(PixelAt(*shot, 340, 360), redPx));
  EXPECT_TRUE(Near(PixelAt(*shot, 292, 312), redPx));    // just inside the corner
  EXPECT_TRUE(Near(PixelAt(*shot, 287, 360), blue));     // just outside
  EXPECT_TRUE(Near(PixelAt(*shot, 340, 413), blue));
  EXPECT_TRUE(Near(PixelAt(*shot, 760, 235), green));    // plain: green on the left
  EXPECT_TRUE(Near(PixelAt(*shot, 820, 235), whitePx));
  EXPECT_TRUE(Near(PixelAt(*shot, 760, 265), blue));     // its pivot is its bottom edge
  EXPECT_TRUE(Near(PixelAt(*shot, 660, 435), whitePx));  // mirrored: white on the left now
  EXPECT_TRUE(Near(PixelAt(*shot, 720, 435), green));
  EXPECT_TRUE(Near(PixelAt(*shot, 630, 435), blue));     // and it did not move off its pivot
  // Ghost: x 320..360, rows 570..610 (its bottom at y -2.5 = row 610).
  EXPECT_TRUE(Near(PixelAt(*shot, 340, 590), {128, 0, 128}, 4));
  EXPECT_TRUE(Near(PixelAt(*shot, 340, 614), blue));
}

TEST_F(RenderDraw, SortingOrderThenCreationDecidesWhatIsOnTop) {
  MakeCamera();
  auto solid = [](std::uint32_t c) { return Sprite::FromTexture(Texture::Solid(100, 100, c)); };
  // Left pair: the first made has the higher order and stays on top.
  MakeSprite("red first, order 1", solid(0xff0000ff), {-2, 0, 0}, 1);
  MakeSprite("green later, order 0", solid(0x00ff00ff), {-2, 0, 0}, 0);
  // Right pair: equal order, the later one is on top.
  MakeSprite("red first, order 3", solid(0xff0000ff), {2, 0, 0}, 3);
  MakeSprite("green later, order 3", solid(0x00ff00ff), {2, 0, 0}, 3);
  // Middle: negative orders sort below zero whatever the creation order.
  MakeSprite("red, order 0", solid(0xff0000ff), {0, 0, 0}, 0);
  auto* under = MakeSprite("green, order -5", solid(0x00ff00ff), {0, 0, 0}, -5);
  auto shot = Shoot();
  EXPECT_TRUE(Near(PixelAt(*shot, 440, 360), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(*shot, 840, 360), {0, 255, 0}));
  EXPECT_TRUE(Near(PixelAt(*shot, 640, 360), {255, 0, 0}));
  // Changing the order takes effect on the next frame.
  under->sortingOrder = 10;
  shot = Shoot("again.png");
  EXPECT_TRUE(Near(PixelAt(*shot, 640, 360), {0, 255, 0}));
}

TEST_F(RenderDraw, RotatedSpritesTurnCounterClockwiseAboutTheirPivot) {
  MakeCamera({0, 0, 0, 1});
  // A 200 by 20 bar, pivot at its left end, at the origin, turned 90 degrees: it points up.
  auto bar = MakeSprite("bar", Sprite::Create(Texture::Solid(200, 20, 0xffff00ff), Rect{0, 0, 200, 20}, {0, 0.5f}),
                        {0, 0, 0});
  bar->transform().SetLocalRotation(90);
  auto shot = Shoot();
  EXPECT_TRUE(Near(PixelAt(*shot, 640, 260), {255, 255, 0}));  // a unit above the pivot
  EXPECT_TRUE(Near(PixelAt(*shot, 640, 380), {0, 0, 0}));      // nothing below it
  EXPECT_TRUE(Near(PixelAt(*shot, 740, 360), {0, 0, 0}));      // nor where it lay before turning
}

TEST_F(RenderDraw, OffScreenSpritesAreCulledAndHiddenOnesSkipped) {
  MakeCamera();
  auto sprite = Sprite::FromTexture(Texture::Solid(100, 100, 0xffffffff));
  MakeSprite("on", sprite, {0, 0, 0});
  MakeSprite("far right", sprite, {20, 0, 0});
  MakeSprite("far below", sprite, {0, -9, 0});
  auto* edge = MakeSprite("half on the left edge", sprite, {-6.4f, 0, 0});
  auto* hidden = MakeSprite("switched off", sprite, {1, 0, 0});
  hidden->gameObject().SetActive(false);
  auto* clear = MakeSprite("fully transparent", sprite, {2, 0, 0});
  clear->color.a = 0;
  Shoot();
  EXPECT_EQ(Renderer::lastFrameStats().spritesDrawn, 2);  // "on" and the edge one
  EXPECT_EQ(Renderer::lastFrameStats().spritesCulled, 2);
  edge->transform().SetLocalPosition({-6.95f, 0, 0});  // now wholly off the left edge
  Shoot("b.png");
  EXPECT_EQ(Renderer::lastFrameStats().spritesDrawn, 1);
}

TEST_F(RenderDraw, HeadlessFramesDrawOnlyForAScreenshot) {
  MakeCamera();
  h.Step(5);
  EXPECT_EQ(Renderer::framesDrawn(), 0);
  Shoot();
  EXPECT_EQ(Renderer::framesDrawn(), 1);
  EXPECT_FALSE(Renderer::screenshotPending());
  h.Step(3);
  EXPECT_EQ(Renderer::framesDrawn(), 1);
}

TEST_F(RenderDraw, ATextureUpdatedInPlaceIsUploadedAgain) {
  MakeCamera();
  auto tex = Texture::Solid(100, 100, 0xff0000ff, "video frame");
  MakeSprite("screen", Sprite::FromTexture(tex), {0, 0, 0});
  auto shot = Shoot();
  EXPECT_TRUE(Near(PixelAt(*shot, 640, 360), {255, 0, 0}));
  std::vector<std::uint8_t> green(100 * 100 * 4);
  for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  tex->Update(green.data());
  shot = Shoot("b.png");
  EXPECT_TRUE(Near(PixelAt(*shot, 640, 360), {0, 255, 0}));
}

TEST_F(RenderDraw, ScreenshotToAnUnwritablePlaceIsReportedNotFatal) {
  MakeCamera();
  // A "folder" that is a file: nothing can be written below it.
  Files::WriteAtomic(h.dataDir() + "/plain-file", std::string_view("x"));
  Renderer::RequestScreenshot(h.dataDir() + "/plain-file/shot.png");
  h.Step();
  EXPECT_FALSE(Renderer::lastScreenshotOk());
  EXPECT_FALSE(Renderer::lastScreenshotError().empty());
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "shot.png"));
  Shoot();  // the next one works
}

TEST(RenderCanvas, TheReferenceCanvasScalesUniformlyAndCentresWithBars) {
  struct Case {
    int w, h;
    float scale, ox, oy;
  } cases[] = {
      {1280, 720, 1, 0, 0},
      {1920, 1080, 1.5f, 0, 0},
      {1280, 1024, 1, 0, 152},   // taller: bars above and below
      {2000, 720, 1, 360, 0},    // wider: bars at the sides
      {640, 720, 0.5f, 0, 180},
  };
  for (const Case& c : cases) {
    CanvasMapping m = CanvasMapping::For(c.w, c.h);
    EXPECT_FLOAT_EQ(m.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(m.offset.x, c.ox) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(m.offset.y, c.oy) << c.w << "x" << c.h;
    const Rect all = m.canvasRect();
    EXPECT_FLOAT_EQ(all.x * 2 + all.width, float(c.w));  // centred
    EXPECT_FLOAT_EQ(all.y * 2 + all.height, float(c.h));
    const Vector2 p = m.ToCanvas(m.ToWindow(Vector2{100, 650}));
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 650, 1e-3);
  }
}

TEST_F(RenderDraw, OverlaysDrawInOrderOverTheWorldWithClipping) {
  MakeCamera({0, 0, 0, 1});
  MakeSprite("world", Sprite::FromTexture(Texture::Solid(1280, 720, 0x808080ff)), {0, 0, 0});
  std::vector<int> calls;
  // Added out of order: order 2 paints over order 1.
  int top = Renderer::AddOverlay(2, [&](DrawContext& dc) {
    calls.push_back(2);
    dc.FillRect(Rect{100, 100, 100, 100}, {1, 0, 0, 1});  // window pixels, bottom-left origin
  });
  int below = Renderer::AddOverlay(1, [&](DrawContext& dc) {
    calls.push_back(1);
    dc.FillRect(Rect{0, 0, 300, 300}, {0, 1, 0, 1});
    dc.PushClipRect(Rect{400, 0, 50, 720});
    dc.PushClipRect(Rect{0, 0, 1280, 100});  // nested: only where both allow
    dc.FillRect(Rect{0, 0, 1280, 720}, {1, 1, 0, 1});
    dc.PopClipRect();
    dc.FillRect(Rect{0, 600, 1280, 20}, {0, 1, 1, 0.5f});  // back to the outer clip, half alpha
  });
  auto shot = Shoot();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Near(PixelAt(*shot, 150, 720 - 150), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(*shot, 250, 720 - 250), {0, 255, 0}));
  EXPECT_TRUE(Near(PixelAt(*shot, 420, 720 - 50), {255, 255, 0}));
  EXPECT_TRUE(Near(PixelAt(*shot, 420, 720 - 150), {128, 128, 128}));  // outside the inner clip
  EXPECT_TRUE(Near(PixelAt(*shot, 500, 720 - 50), {128, 128, 128}));   // outside the outer clip
  EXPECT_TRUE(Near(PixelAt(*shot, 420, 720 - 610), {64, 192, 192}, 4));
  EXPECT_TRUE(Near(PixelAt(*shot, 600, 720 - 610), {128, 128, 128}));
  Renderer::RemoveOverlay(top);
  Renderer::RemoveOverlay(below);
  calls.clear();
  Shoot("b.png");
  EXPECT_TRUE(calls.empty());
}

TEST_F(RenderDraw, OverlaySpritesAndTextureRectsUseBottomUpSourceRows) {
  MakeCamera({0, 0, 0, 1});
  // The sheet's top half is red, its bottom half green; the sprite is the top half.
  std::vector<std::uint8_t> px(10 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      std::uint8_t* p = &px[(y * 10 + x) * 4];
      p[0] = y < 5 ? 255 : 0;
      p[1] = y < 5 ? 0 : 255;
      p[3] = 255;
    }
  auto sheet = std::make_shared<Texture>(10, 10, std::move(px), "sheet");
  auto top = Sprite::FromTopLeftRect(sheet, 0, 0, 10, 5);
  int id = Renderer::AddOverlay(0, [&](DrawContext& dc) {
    dc.DrawSprite(*top, Rect{0, 0, 100, 100});
    dc.DrawTexture(*sheet, Rect{}, Rect{200, 0, 100, 100}, {1, 1, 1, 1}, true);
  });
  auto shot = Shoot();
  EXPECT_TRUE(Near(PixelAt(*shot, 50, 670), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(*shot, 250, 630), {255, 0, 0}));  // whole sheet: red on top
  EXPECT_TRUE(Near(PixelAt(*shot, 250, 700), {0, 255, 0}));
  Renderer::RemoveOverlay(id);
}

}  // namespace
