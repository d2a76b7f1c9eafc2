#include "render_demo_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "render_test_util.h"

namespace render_test {
namespace {
using namespace engine;

// Paints a shape given by an inside test into a frame of the sheet, 4x4 samples per pixel for
// smooth edges. (fx, fy) is the frame's top-left corner in the sheet, rows top down.
void Paint(std::vector<std::uint8_t>& sheet, int sheetW, int fx, int fy, int w, int h, std::uint32_t rgb,
           const std::function<bool(float, float)>& inside) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside((x + (sx + 0.5f) / 4) / w, (y + (sy + 0.5f) / 4) / h)) ++hits;
      if (!hits) continue;
      std::uint8_t* p = &sheet[(std::size_t(fy + y) * sheetW + fx + x) * 4];
      const float a = hits / 16.f;
      p[0] = std::uint8_t(rgb >> 16);
      p[1] = std::uint8_t(rgb >> 8);
      p[2] = std::uint8_t(rgb);
      p[3] = std::uint8_t(std::max<float>(p[3], a * 255));
    }
}

// An arrow pointing up in a unit square (u right, v down).
bool Arrow(float u, float v) {
  if (v < 0.5f) return std::abs(u - 0.5f) < (v / 0.5f) * 0.5f;  // head
  return std::abs(u - 0.5f) < 0.17f && v < 0.95f;               // shaft
}
// A little figure: a round head and a body, feet at the bottom edge.
bool Figure(float u, float v) {
  const float hx = u - 0.5f, hy = v - 0.2f;
  if (hx * hx + hy * hy < 0.15f * 0.15f) return true;
  if (v > 0.35f && v < 0.75f && std::abs(u - 0.5f) < 0.12f + (v - 0.35f) * 0.5f) return true;  // robe
  if (v >= 0.75f && (std::abs(u - 0.42f) < 0.05f || std::abs(u - 0.58f) < 0.05f)) return true;  // legs
  if (v > 0.4f && v < 0.47f && u > 0.5f && u < 0.9f) return true;  // an arm pointing right
  return false;
}
bool Disc(float u, float v) { return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) < 0.25f; }

GameObject* Place(const std::string& name, std::shared_ptr<Sprite> s, Vector3 at, int order) {
  auto* go = GameObject::Create(name);
  go->transform().SetLocalPosition(at);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(s);
  sr->sortingOrder = order;
  return go;
}
}  // namespace

DemoScene BuildDemoScene() {
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().SetLocalPosition({0, 0, -10});
  camGo->AddComponent<Camera>()->backgroundColor = {0.09f, 0.08f, 0.16f, 1};

  // One sheet, frames laid out top-down as a sprite-sheet description would give them:
  // four arrows (100x100) on the top row, a figure (100x160) and two discs (40, 160) below.
  const int W = 400, H = 300;
  std::vector<std::uint8_t> px(W * H * 4, 0);
  const std::uint32_t arrowColours[4] = {0xC24BFF, 0x00FFFF, 0x12FA05, 0xF9393F};
  for (int i = 0; i < 4; ++i) Paint(px, W, i * 100, 0, 100, 100, arrowColours[i], Arrow);
  Paint(px, W, 0, 120, 100, 160, 0xF2D38A, Figure);
  Paint(px, W, 120, 120, 40, 40, 0xFFFFFF, Disc);
  Paint(px, W, 200, 120, 160, 160, 0xFFFFFF, Disc);
  auto sheet = std::make_shared<Texture>(W, H, std::move(px), "demo sheet");

  // Receptor-like row: the same arrow frame turned for left, down and right; centre pivots.
  const float angles[4] = {90, 180, 0, -90};
  for (int i = 0; i < 4; ++i) {
    auto s = Sprite::FromTopLeftRect(sheet, i * 100, 0, 100, 100, {0.5f, 0.5f}, 100, "arrow");
    auto* go = Place("arrow", s, {-4.5f + i * 1.2f, 2.2f, 0}, 1);
    go->transform().SetLocalRotation(angles[i]);
  }
  // The figure stands on its pivot (middle of the bottom edge); its twin is mirrored.
  auto figure = Sprite::FromTopLeftRect(sheet, 0, 120, 100, 160, {0.5f, 0}, 100, "figure");
  Place("figure", figure, {2.0f, -2.6f, 0}, 2);
  Place("figure mirrored", figure, {4.4f, -2.6f, 0}, 2)->GetComponent<SpriteRenderer>()->flipX = true;
  // Bigger and tinted, half transparent, behind the first figure.
  auto* ghost = Place("figure ghost", figure, {2.9f, -2.6f, 0}, 1);
  ghost->transform().SetLocalScale({1.4f, 1.4f, 1});
  ghost->GetComponent<SpriteRenderer>()->color = {0.4f, 0.6f, 1.f, 0.45f};
  // Pivot markers: small discs drawn above everything at each figure's pivot.
  auto dot = Sprite::FromTopLeftRect(sheet, 120, 120, 40, 40, {0.5f, 0.5f}, 200, "pivot");
  for (float x : {2.0f, 2.9f, 4.4f}) {
    auto* m = Place("pivot marker", dot, {x, -2.6f, 0}, 10);
    m->GetComponent<SpriteRenderer>()->color = {1, 0.2f, 0.2f, 1};
  }
  // A stack of discs, one per sorting order, later ones lower in order: the top one is red.
  const Color stack[3] = {{1, 0.2f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.6f, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    auto s = Sprite::FromTopLeftRect(sheet, 200, 120, 160, 160, {0.5f, 0.5f}, 100, "disc");
    auto* go = Place("disc", s, {-4.6f + i * 0.7f, -1.6f, 0}, 5 - i);
    go->GetComponent<SpriteRenderer>()->color = stack[i];
  }

  DemoScene demo;
  auto text = [&](const char* t, int size, Color c, TextAlignH ah, TextAlignV av, bool bold = false) {
    auto l = std::make_shared<TextLayout>(t, size);
    l->SetColor(c);
    l->SetAlignment(ah, av);
    l->SetBold(bold);
    demo.texts.push_back(l);
    return l;
  };
  auto title = text("Gloamreel drawing check", 40, {1, 1, 1, 1}, TextAlignH::Center, TextAlignV::Top, true);
  auto left = text("Left aligned\nsecond line", 22, {0.5f, 1, 0.6f, 1}, TextAlignH::Left, TextAlignV::Middle);
  auto right = text("Right aligned, wrapped inside a box of 260 pixels", 22, {1, 0.7f, 0.3f, 1}, TextAlignH::Right,
                    TextAlignV::Middle);
  right->SetWrapWidth(260);
  auto missing = text("Missing glyphs: \xE6\xBC\xA2 \xFF ok", 22, {1, 0.4f, 0.8f, 1}, TextAlignH::Center,
                      TextAlignV::Bottom);
  auto legend = text("pivots: red dots  |  mirrored twin  |  tinted ghost at 45% alpha", 18, {0.8f, 0.8f, 0.9f, 1},
                     TextAlignH::Center, TextAlignV::Bottom);
  demo.overlayId = Renderer::AddOverlay(0, [=](DrawContext& dc) {
    const CanvasMapping m = dc.canvas();
    dc.FillRect(m.ToWindow(Rect{0, 640, 1280, 80}), {0, 0, 0, 0.5f});
    dc.DrawText(*title, m.ToWindow(Rect{0, 640, 1280, 70}), m.scale);
    const Rect leftBox{40, 380, 300, 80}, rightBox{940, 360, 300, 120};
    dc.FillRect(m.ToWindow(leftBox), {1, 1, 1, 0.08f});
    dc.FillRect(m.ToWindow(rightBox), {1, 1, 1, 0.08f});
    dc.DrawText(*left, m.ToWindow(leftBox), m.scale);
    dc.DrawText(*right, m.ToWindow(rightBox), m.scale);
    dc.DrawText(*missing, m.ToWindow(Rect{0, 330, 1280, 40}), m.scale);
    dc.DrawText(*legend, m.ToWindow(Rect{0, 8, 1280, 30}), m.scale);
  });
  return demo;
}

void RemoveDemoOverlay(DemoScene& demo) {
  if (demo.overlayId) Renderer::RemoveOverlay(demo.overlayId);
  demo.overlayId = 0;
}

namespace {
class RenderDemo : public RenderFixture {};

TEST_F(RenderDemo, TheDemoSceneScreenshotIsWrittenAndShowsItsParts) {
  DemoScene demo = BuildDemoScene();
  h.Step();
  const std::string out = std::string(GLOAMREEL_BUILD_DIR) + "/render_demo.png";
  Renderer::RequestScreenshot(out);
  h.Step();
  ASSERT_TRUE(Renderer::lastScreenshotOk()) << Renderer::lastScreenshotError();
  auto shot = Texture::LoadFromFile(out);
  ASSERT_NE(shot, nullptr);
  // The top disc of the stack is the red one (highest sorting order), at (-4.6, -1.6).
  EXPECT_TRUE(Near(PixelAt(*shot, 180, 520), {255, 51, 51}, 6));
  // The pivot marker of the first figure at (2, -2.6) is red over the figure's feet.
  EXPECT_GT(PixelAt(*shot, 840, 620).r, 200);
  EXPECT_LT(PixelAt(*shot, 840, 620).g, 80);
  // The figure points right and its mirrored twin left: arm pixels either side of each body.
  auto lit = [&](int x, int y) { return PixelAt(*shot, x, y).r > 150 && PixelAt(*shot, x, y).g > 150; };
  // The figure stands on row 620 and is 160 pixels tall: its arm is on rows 524 to 535.
  EXPECT_TRUE(lit(870, 530));   // arm of the figure, right of its body at x 840
  EXPECT_FALSE(lit(810, 530));
  EXPECT_TRUE(lit(1050, 530));  // twin at x 1080: arm on the left
  EXPECT_FALSE(lit(1110, 530));
  RemoveDemoOverlay(demo);
}
}  // namespace

}  // namespace render_test
