// The drawing check scene with the UI on top, shot headless: world sprites with pivots and a
// mirrored twin (from the render layer's demo), and a UI panel with coloured text, a slider,
// toggles, a scrolled vertical list, a dropdown, an input field being edited and a mirrored
// UI image. The PNG is written to the build folder for a person to look at; a few pixels are
// checked here, also in a letterboxed window of another size.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/vertical_layout_group.h"
#include "render_demo_scene.h"
#include "render_test_util.h"
#include "ui_test_util.h"

namespace {
using namespace engine;
using render_test::Near;
using render_test::PixelAt;
using render_test::Rgba;

constexpr Color kTitle{1.f, 0.82f, 0.25f, 1};
constexpr Color kRow[3] = {{0.85f, 0.25f, 0.3f, 1}, {0.25f, 0.7f, 0.35f, 1}, {0.3f, 0.45f, 0.9f, 1}};

Rgba ToRgba(Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f), 255}; }

struct UIDemo {
  Slider* slider = nullptr;
  Toggle* on = nullptr;
  Toggle* off = nullptr;
  VerticalLayoutGroup* list = nullptr;
  InputField* field = nullptr;
  Text* title = nullptr;
};

template <class T>
T* Put(T* c, Rect r) {
  RectTransform::Of(c->gameObject())->Set({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
  return c;
}

// The panel sits between the arrow row, the disc stack and the figures (canvas units).
UIDemo BuildUI() {
  UIDemo d;
  Canvas* canvas = UIFactory::CreateCanvas("UI");
  Transform* panel = &Put(UIFactory::CreatePanel(&canvas->transform(), "Panel", {}), {410, 50, 360, 280})->transform();
  d.title = Put(UIFactory::CreateText(panel, "Title", "UI check", 30), {10, 232, 340, 40});
  d.title->color = kTitle;
  d.title->bold = true;
  d.title->alignment = TextAnchor::MiddleCenter;
  d.slider = Put(UIFactory::CreateSlider(panel, "Volume", 0, 100, 70), {20, 200, 320, 24});
  d.on = Put(UIFactory::CreateToggle(panel, "Bot", "Bot play", true), {20, 160, 150, 30});
  d.off = Put(UIFactory::CreateToggle(panel, "Enemy", "Enemy", false), {190, 160, 150, 30});
  Put(UIFactory::CreateDropdown(panel, "Anim", {"Sing Left", "Sing Down"}), {20, 112, 150, 36});
  d.field = Put(UIFactory::CreateInputField(panel, "Bpm", "bpm"), {190, 112, 150, 36});
  d.field->contentType = InputField::ContentType::DecimalNumber;
  d.field->SetText("102.5");

  // A list of three rows 30 tall in a clipped viewport, scrolled up by one row.
  Image* viewport = Put(UIFactory::CreatePanel(panel, "Viewport", {}, {0, 0, 0, 0.35f}), {20, 10, 230, 92});
  viewport->gameObject().AddComponent<RectMask2D>();
  GameObject* content = GameObject::Create("contents", &viewport->transform());
  RectTransform::Of(*content)->Stretch();
  d.list = content->AddComponent<VerticalLayoutGroup>();
  d.list->spacing = 4;
  d.list->padding = {6, 6, 4, 0};
  for (int i = 0; i < 4; ++i) {
    Image* row = UIFactory::CreatePanel(&content->transform(), "row " + std::to_string(i), {0, 30}, kRow[i % 3]);
    Text* label = UIFactory::CreateText(&row->transform(), "label", "Song " + std::to_string(i + 1), 18);
    RectTransform::Of(label->gameObject())->Stretch(8, 0, 0, 0);
    label->alignment = TextAnchor::MiddleLeft;
  }
  d.list->padding.top -= 34;  // one row up, as the menus scroll

  // A UI image mirrored by a negative scale: a triangle pointing right, shown pointing left.
  std::vector<std::uint8_t> px(40 * 40 * 4, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (x < 40 - std::abs(y - 20) * 2) {
        std::uint8_t* p = &px[std::size_t(y * 40 + x) * 4];
        p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 255;
      }
  auto tri = Sprite::FromTexture(std::make_shared<Texture>(40, 40, std::move(px), "triangle"));
  Image* arrow = Put(UIFactory::CreateImage(panel, "Mirrored", tri, {40, 40}, {0.6f, 0.9f, 1, 1}), {280, 30, 40, 40});
  // Turned about its centre, so it stays in place.
  RectTransform::Of(arrow->gameObject())->pivot = {0.5f, 0.5f};
  RectTransform::Of(arrow->gameObject())->SetAnchoredPosition({300, 50});
  arrow->transform().SetLocalScale({-1, 1, 1});
  return d;
}

class UIDemoShot : public render_test::RenderFixture {
 protected:
  std::shared_ptr<Texture> ShootTo(const std::string& file) {
    const std::string out = std::string(GLOAMREEL_BUILD_DIR) + "/" + file;
    Renderer::RequestScreenshot(out);
    h.Step();
    EXPECT_TRUE(Renderer::lastScreenshotOk()) << Renderer::lastScreenshotError();
    return Texture::LoadFromFile(out);
  }
  // Pixel at canvas point (x, y), bottom-up, in a shot of a w x h window.
  static Rgba CanvasPixel(const Texture& shot, float x, float y) {
    const CanvasMapping m = CanvasMapping::For(shot.width(), shot.height());
    const Vector2 p = m.ToWindow(Vector2{x, y});
    return PixelAt(shot, int(p.x), shot.height() - 1 - int(p.y));
  }
  // Whether some pixel of the canvas rectangle is near `c`.
  static bool AnyNear(const Texture& shot, Rect r, Rgba c, int tolerance = 12) {
    for (float y = r.y; y < r.y + r.height; y += 1)
      for (float x = r.x; x < r.x + r.width; x += 1)
        if (Near(CanvasPixel(shot, x, y), c, tolerance)) return true;
    return false;
  }
};

TEST_F(UIDemoShot, TheDemoSceneWithItsWidgetsLooksRight) {
  render_test::DemoScene demo = render_test::BuildDemoScene();
  UIDemo ui = BuildUI();
  // The input field is being edited: its caret shows (the manual clock keeps the blink still).
  ui.field->ActivateInputField();
  h.Step();
  auto shot = ShootTo("ui_demo.png");
  ASSERT_NE(shot, nullptr);

  const Rgba accent = ToRgba(UIStyle::kAccent), track = ToRgba(UIStyle::kTrack);
  // Slider at 70: the fill covers the track up to 70 % of the handle's travel.
  EXPECT_TRUE(Near(CanvasPixel(*shot, 410 + 20 + 40, 50 + 212), accent, 8));
  EXPECT_TRUE(Near(CanvasPixel(*shot, 410 + 20 + 310, 50 + 212), track, 8));
  // The "on" toggle shows its check mark; the "off" one only its box.
  EXPECT_TRUE(Near(CanvasPixel(*shot, 410 + 20 + 15, 50 + 175), accent, 8));
  EXPECT_TRUE(Near(CanvasPixel(*shot, 410 + 190 + 15, 50 + 175), ToRgba(UIStyle::kControl), 8));
  // The list scrolled up one row: the second row's colour where the first row was drawn, and
  // the first row cut off by the viewport's top edge.
  EXPECT_TRUE(Near(CanvasPixel(*shot, 410 + 20 + 200, 50 + 10 + 92 - 4 - 15), ToRgba(kRow[1]), 8));
  EXPECT_FALSE(AnyNear(*shot, {430, 50 + 103, 220, 40}, ToRgba(kRow[0]), 8)) << "clipped above the viewport";
  // The title is drawn in its colour inside its box.
  EXPECT_TRUE(AnyNear(*shot, {410 + 10, 50 + 232, 340, 40}, ToRgba(kTitle)));
  // The caret: a dark bar after the text of the edited field.
  EXPECT_TRUE(AnyNear(*shot, {410 + 190 + 60, 50 + 112 + 8, 60, 20}, ToRgba(UIStyle::kDarkText), 10));
  // The mirrored image points left: its tip is at the left, its wide end at the right.
  EXPECT_TRUE(Near(CanvasPixel(*shot, 410 + 280 + 36, 50 + 30 + 20), {153, 230, 255}, 10));
  EXPECT_FALSE(Near(CanvasPixel(*shot, 410 + 280 + 3, 50 + 30 + 36), {153, 230, 255}, 10));
  // The world still shows beside the panel: the top disc of the stack is red.
  EXPECT_TRUE(Near(PixelAt(*shot, 180, 520), {255, 51, 51}, 6));
  render_test::RemoveDemoOverlay(demo);
}

TEST_F(UIDemoShot, ALetterboxedWindowScalesTheCanvasAndPointersStillHitIt) {
  Renderer::Shutdown();
  StartRenderer(1600, 1000);  // scale 1.25, bars of 50 pixels above and below
  UIDemo ui = BuildUI();
  h.Step();
  auto shot = ShootTo("ui_demo_letterboxed.png");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 1600);
  EXPECT_TRUE(Near(CanvasPixel(*shot, 410 + 20 + 15, 50 + 175), ToRgba(UIStyle::kAccent), 8));
  // A click in window pixels on the "off" toggle's box switches it on.
  const CanvasMapping m = CanvasMapping::For(1600, 1000);
  const Vector2 at = m.ToWindow(Vector2{410 + 190 + 15, 50 + 175});
  for (auto kind : {ui_test::K::MouseMove, ui_test::K::MouseDown, ui_test::K::MouseUp}) {
    ScriptedEvent e;
    e.kind = kind;
    e.atFrame = Time::frameCount() + 1;
    e.position = at;
    h.input().Add(e);
    h.Step();
  }
  EXPECT_TRUE(ui.off->isOn());
}

}  // namespace
