// UI text drawing: a text that does not change is rasterised once however many frames draw
// it, colour changes are free, and the layout groups' measuring does not make drawn texts
// rasterise again. Plus group fades and control tints as drawn.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/ui/vertical_layout_group.h"
#include "render_test_util.h"
#include "ui_test_util.h"

namespace {
using namespace engine;

class UITextDraw : public render_test::RenderFixture {
 protected:
  void SetUp() override {
    RendererOptions o;
    o.headless = true;
    o.headlessDrawEveryFrame = true;
    ASSERT_TRUE(Renderer::Init(o));
    canvas = UIFactory::CreateCanvas("Canvas");
  }
  Canvas* canvas = nullptr;
};

TEST_F(UITextDraw, AnUnchangedTextIsRasterisedOnceWhateverTheFrames) {
  std::vector<engine::Text*> texts;
  for (int i = 0; i < 50; ++i) {
    engine::Text* t = UIFactory::CreateText(&canvas->transform(), "t", "Score: " + std::to_string(i), 20, {300, 30});
    RectTransform::Of(t->gameObject())->SetAnchoredPosition({float(i % 5) * 200 - 400, float(i / 5) * 30 - 300});
    texts.push_back(t);
  }
  h.Step();
  const long before = TextLayout::totalRasterizeCount();
  const long drawn = Renderer::framesDrawn();
  h.Step(30);
  EXPECT_EQ(Renderer::framesDrawn(), drawn + 30);
  EXPECT_EQ(TextLayout::totalRasterizeCount(), before) << "no text changed";
  for (engine::Text* t : texts) EXPECT_EQ(t->layout().rasterizeCount(), 1);

  // Colour and alpha come from the tint: still nothing to rasterise.
  texts[0]->color = {1, 0, 0, 0.5f};
  h.Step(3);
  EXPECT_EQ(texts[0]->layout().rasterizeCount(), 1);
  // A new string, a new size: once each, then quiet again.
  texts[0]->text = "Score: 10";
  h.Step(3);
  EXPECT_EQ(texts[0]->layout().rasterizeCount(), 2);
  texts[0]->fontSize = 30;
  h.Step(3);
  EXPECT_EQ(texts[0]->layout().rasterizeCount(), 3);
  EXPECT_EQ(TextLayout::totalRasterizeCount(), before + 2);
}

TEST_F(UITextDraw, MeasuringForALayoutDoesNotRedoTheDrawnText) {
  GameObject* list = GameObject::Create("list", &canvas->transform());
  RectTransform::Of(*list)->Set({0, 0}, {0, 0}, {100, 100}, {300, 500}, {0, 0});
  auto* g = list->AddComponent<VerticalLayoutGroup>();
  g->childControlHeight = true;
  engine::Text* t = UIFactory::CreateText(&list->transform(), "line", "A line long enough to wrap in three hundred units", 24);
  h.Step(2);
  const long before = TextLayout::totalRasterizeCount();
  h.Step(10);
  EXPECT_EQ(TextLayout::totalRasterizeCount(), before);
  // The row is as tall as the wrapped text.
  const float height = RectTransform::Of(t->gameObject())->size().y;
  EXPECT_GT(height, 40);
  EXPECT_NEAR(height, t->PreferredSize(300).y, 1e-3);
}

TEST_F(UITextDraw, GroupFadesAndControlTintsShowInTheDrawnPicture) {
  Image* plain = UIFactory::CreatePanel(&canvas->transform(), "plain", {100, 100}, Color::White());
  RectTransform::Of(plain->gameObject())->Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
  GameObject* faded = GameObject::Create("faded", &canvas->transform());
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* half = UIFactory::CreatePanel(&faded->transform(), "half", {100, 100}, Color::White());
  RectTransform::Of(half->gameObject())->Set({0, 0}, {0, 0}, {200, 0}, {100, 100}, {0, 0});
  Button* b = UIFactory::CreateButton(&canvas->transform(), "b", "");
  RectTransform::Of(b->gameObject())->Set({0, 0}, {0, 0}, {400, 0}, {100, 100}, {0, 0});
  b->colors.highlightedColor = {1, 0, 0, 1};
  static_cast<Image*>(b->targetGraphic.Get())->color = Color::White();
  // The mouse over the button: highlighted.
  ScriptedEvent e;
  e.kind = ScriptedEvent::Kind::MouseMove;
  e.atFrame = Time::frameCount() + 1;
  e.position = {450, 50};
  h.input().Add(e);
  h.Step();
  auto shot = Shoot("tints.png");
  ASSERT_NE(shot, nullptr);
  const int row = 720 - 50;
  EXPECT_TRUE(render_test::Near(render_test::PixelAt(*shot, 50, row), {255, 255, 255}));
  // White at half alpha over the black the camera-less window starts as.
  EXPECT_TRUE(render_test::Near(render_test::PixelAt(*shot, 250, row), {128, 128, 128}, 4));
  EXPECT_TRUE(render_test::Near(render_test::PixelAt(*shot, 420, row), {255, 0, 0}));
  // A group at alpha 0 draws nothing.
  faded->GetComponent<CanvasGroup>()->alpha = 0;
  shot = Shoot("tints2.png");
  EXPECT_TRUE(render_test::Near(render_test::PixelAt(*shot, 250, row), {0, 0, 0}));
}

TEST_F(UITextDraw, AnOutlineShowsWhiteTextOnWhiteAndCostsNoRasterising) {
  // White text over a white panel: without an outline nothing of it can be seen.
  Image* snow = UIFactory::CreatePanel(&canvas->transform(), "snow", {600, 200}, Color::White());
  RectTransform::Of(snow->gameObject())->Set({0, 0}, {0, 0}, {0, 0}, {600, 200}, {0, 0});
  engine::Text* t = UIFactory::CreateText(&canvas->transform(), "label", "Mode:Hard, Song:Hoarfrost", 30, {600, 200});
  RectTransform::Of(t->gameObject())->Set({0, 0}, {0, 0}, {0, 0}, {600, 200}, {0, 0});
  t->color = Color::White();
  t->alignment = TextAnchor::MiddleCenter;
  auto darkPixels = [](const engine::Texture& shot) {
    int n = 0;
    for (int y = 720 - 200; y < 720; ++y)
      for (int x = 0; x < 600; ++x) n += render_test::PixelAt(shot, x, y).r < 100;
    return n;
  };
  auto plain = Shoot("outline_off.png");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(darkPixels(*plain), 0);
  const int rasterised = t->layout().rasterizeCount();

  t->outlineWidth = 2;
  t->outlineColor = {0.05f, 0.05f, 0.1f, 1};
  auto outlined = Shoot("outline_on.png");
  ASSERT_NE(outlined, nullptr);
  EXPECT_GT(darkPixels(*outlined), 500) << "the outline draws round the glyphs";
  EXPECT_EQ(t->layout().rasterizeCount(), rasterised);
  // The glyphs themselves stay white: the middle of the text is not all outline.
  EXPECT_LT(darkPixels(*outlined), 600 * 200 / 4);
  // A transparent text draws no outline either.
  t->color.a = 0;
  EXPECT_EQ(darkPixels(*Shoot("outline_hidden.png")), 0);
}

}  // namespace
