// Text layouts: rasterised once until they change, line breaks and wrapping, alignment,
// replacement glyphs, fonts that are missing, and coloured text on screen.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/draw_context.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/testing/harness.h"
#include "render_test_util.h"

namespace {
using namespace engine;

bool SamePixels(const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
  // Null is tested first, and two null textures do not count as equal, so a font that failed to
  // load cannot make a comparison pass.
  return a && b && a->width() == b->width() && a->height() == b->height() && a->pixels() == b->pixels();
}

TEST(RenderText, AnUnchangedLayoutIsRasterisedOnceAndColourNeverRasterises) {
  TextLayout t("Score: 1200", 24);
  EXPECT_EQ(t.rasterizeCount(), 0);  // nothing until someone looks
  ASSERT_NE(t.texture(), nullptr);
  EXPECT_EQ(t.rasterizeCount(), 1);
  // The total covers every layout, so it would also reveal rasterising done outside t's own
  // counter.
  const long before = TextLayout::totalRasterizeCount();
  for (int frame = 0; frame < 100; ++frame) {
    // Setting a value that is already in force must not mark the layout as changed. Colour and
    // vertical alignment do vary here, but neither alters the glyph picture.
    t.SetText("Score: 1200");
    t.SetFontSize(24);
    t.SetWrapWidth(0);
    t.SetColor(Color{frame / 100.f, 1, 0, 1});
    t.SetAlignment(TextAlignH::Left, frame % 2 ? TextAlignV::Top : TextAlignV::Bottom);
    // Rasterising waits until the result is asked for, so each frame has to ask; otherwise a
    // needless change mark would go uncounted.
    t.texture();
    t.size();
  }
  EXPECT_EQ(t.rasterizeCount(), 1);
  EXPECT_EQ(TextLayout::totalRasterizeCount(), before);
  // Each change that alters the glyphs costs exactly one new rasterisation.
  struct Change {
    const char* what;
    // The changes pile up on the same layout in order. The loop above ended on odd frame 99 with
    // Left and Top, so the last entry alters only the horizontal alignment.
    std::function<void(TextLayout&)> apply;
  } changes[] = {
      {"text", [](TextLayout& l) { l.SetText("Score: 1300"); }},
      {"size", [](TextLayout& l) { l.SetFontSize(30); }},
      {"bold", [](TextLayout& l) { l.SetBold(true); }},
      {"wrap", [](TextLayout& l) { l.SetWrapWidth(50); }},
      {"line alignment", [](TextLayout& l) { l.SetAlignment(TextAlignH::Right, TextAlignV::Top); }},
  };
  // One rasterisation has already happened, so the five changes take the count from 2 to 6. The
  // second texture() call in each round must add nothing.
  int expected = 1;
  for (auto& c : changes) {
    c.apply(t);
    t.texture();
    t.texture();
    EXPECT_EQ(t.rasterizeCount(), ++expected) << c.what;
  }
}

TEST(RenderText, ACopiedLayoutRedrawsWithoutChangingTheOriginal) {
  TextLayout a("12", 24);
  // The pixels are copied out, not held by reference, so a later write into a's texture would show
  // up as a difference.
  const std::vector<std::uint8_t> before = a.texture()->pixels();
  TextLayout b = a;
  b.SetText("21");  // digits are equally wide: same texture size
  // Equal widths make the comparison meaningful: the pixels differ because the digits do, not
  // because the picture has another size.
  ASSERT_EQ(b.size().x, a.size().x);
  EXPECT_NE(b.texture()->pixels(), before);
  EXPECT_EQ(a.texture()->pixels(), before);
}

TEST(RenderText, LinesBreakAtNewlinesAndWrapBetweenWordsWithinTheWidth) {
  TextLayout one("Week 1", 20);
  // The height of a single line serves as the yardstick, so the test does not depend on the font's
  // exact metrics.
  const float lineH = one.size().y;
  ASSERT_GT(lineH, 10);
  TextLayout three("Week 1\nWeek 2\n\nWeek 4", 20);  // an empty line still takes its height
  EXPECT_EQ(three.lineCount(), 4);
  EXPECT_FLOAT_EQ(three.size().y, 4 * lineH);

  TextLayout wrapped("the quick brown fox jumps over the lazy dog", 20);
  const float unwrapped = wrapped.size().x;
  EXPECT_EQ(wrapped.lineCount(), 1);
  // The text has already been measured unwrapped, so this also checks that a new width discards
  // the earlier result.
  wrapped.SetWrapWidth(120);
  EXPECT_GT(wrapped.lineCount(), 2);
  EXPECT_LE(wrapped.size().x, 120);
  EXPECT_LT(wrapped.size().x, unwrapped);
  // A word longer than the width is broken, never left sticking out.
  TextLayout longWord("Supercalifragilisticexpialidocious", 20);
  // The word has no space to break at; wrapping between words alone would leave one line wider
  // than 60.
  longWord.SetWrapWidth(60);
  EXPECT_GT(longWord.lineCount(), 2);
  EXPECT_LE(longWord.size().x, 60);
  // Wide enough for everything: one line.
  wrapped.SetWrapWidth(unwrapped + 1);
  EXPECT_EQ(wrapped.lineCount(), 1);
}

TEST(RenderText, MissingCharactersAndBrokenBytesShowTheReplacementGlyph) {
  auto font = Font::Get(kDefaultFontFile, 24);
  ASSERT_NE(font, nullptr);
  // Both conditions have to hold for the comparisons to mean anything: the font must have the
  // replacement glyph and must lack the character it stands in for.
  ASSERT_TRUE(font->HasGlyph(0xFFFD));
  ASSERT_FALSE(font->HasGlyph(0x6F22));  // a CJK character the font does not have
  // The literal is split before b because a hex escape takes in every hex digit that follows, and
  // b is one.
  TextLayout expected("a\xEF\xBF\xBD" "b", 24);  // a, U+FFFD, b
  TextLayout cjk("a\xE6\xBC\xA2" "b", 24);
  TextLayout broken("a\xFF" "b", 24);          // not UTF-8
  // E6 announces a three-byte sequence but only two bytes are there. Together they give one
  // replacement glyph, not one per byte.
  TextLayout truncated("ab\xE6\xBC", 24);      // a sequence cut short at the end
  TextLayout expectedEnd("ab\xEF\xBF\xBD", 24);
  EXPECT_TRUE(SamePixels(cjk.texture(), expected.texture()));
  EXPECT_TRUE(SamePixels(broken.texture(), expected.texture()));
  EXPECT_TRUE(SamePixels(truncated.texture(), expectedEnd.texture()));
  TextLayout plain("ab", 24);
  EXPECT_FALSE(SamePixels(plain.texture(), expected.texture()));  // the glyph is really there
}

TEST(RenderText, FontsAreSharedBySizeAndAMissingFontIsAClearError) {
  engine::testing::Harness h;
  // Pointers are compared: the same file and size return the same Font object, and another size
  // returns a different one.
  EXPECT_EQ(Font::Get(kDefaultFontFile, 18), Font::Get(kDefaultFontFile, 18));
  EXPECT_NE(Font::Get(kDefaultFontFile, 18), Font::Get(kDefaultFontFile, 19));
  TextLayout t("hello", 18);
  t.SetFontFile(h.dataDir() + "/fonts/Missing.ttf");
  EXPECT_EQ(t.texture(), nullptr);
  EXPECT_EQ(t.size().x, 0);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "Missing.ttf"));
  // Both texture() and size() needed the font by now, yet the failure was logged once.
  EXPECT_EQ(h.CountLog("Missing.ttf"), 1);
  t.SetText("again");
  t.texture();
  EXPECT_EQ(h.CountLog("Missing.ttf"), 1);  // remembered, not retried every change
  // Empty text also has no texture and no height, so a null texture does not by itself mean an
  // error.
  TextLayout empty("", 18);
  EXPECT_EQ(empty.texture(), nullptr);
  EXPECT_EQ(empty.size().y, 0);
}

TEST(RenderText, PlaceInAlignsTheBlockInsideItsBox) {
  TextLayout t("Hi", 20);
  const Vector2 s = t.size();
  // Rectangles start at the bottom left with y upwards, so the box's top is 200 + 80 = 280 and its
  // right edge 100 + 300 = 400. Aligning to either subtracts the text's own size.
  const Rect box{100, 200, 300, 80};
  struct Case {
    TextAlignH h;
    TextAlignV v;
    float x, y;
  } cases[] = {
      {TextAlignH::Left, TextAlignV::Top, 100, 280 - s.y},
      {TextAlignH::Center, TextAlignV::Middle, 100 + (300 - s.x) / 2, 200 + (80 - s.y) / 2},
      {TextAlignH::Right, TextAlignV::Bottom, 400 - s.x, 200},
  };
  for (const Case& c : cases) {
    t.SetAlignment(c.h, c.v);
    const Rect r = t.PlaceIn(box);
    EXPECT_FLOAT_EQ(r.x, c.x);
    EXPECT_FLOAT_EQ(r.y, c.y);
  }
  t.SetAlignment(TextAlignH::Right, TextAlignV::Top);
  // The scale enlarges the block before it is aligned, so the right edge stays at 400 and the
  // growth goes to the left.
  const Rect scaled = t.PlaceIn(box, 2);
  EXPECT_FLOAT_EQ(scaled.width, 2 * s.x);
  EXPECT_FLOAT_EQ(scaled.x, 400 - 2 * s.x);
}

class RenderTextOnScreen : public render_test::RenderFixture {};

TEST_F(RenderTextOnScreen, TextDrawsInItsColourAndRecolouringDoesNotRasterise) {
  MakeCamera({0, 0, 0, 1});
  TextLayout label("MMMM", 40);
  label.SetColor({1, 0, 0, 1});
  label.SetAlignment(TextAlignH::Left, TextAlignV::Bottom);
  // The overlay holds label by reference, so a later colour change shows in the next frame. For
  // the same reason it must be removed before label goes out of scope.
  int id = Renderer::AddOverlay(0, [&](DrawContext& dc) { dc.DrawText(label, Rect{100, 100, 400, 100}); });
  auto reddest = [](const Texture& shot) {
    render_test::Rgba best;
    // The box spans y 100 to 200 from the bottom, and screenshots count from the top, hence rows
    // 520 to 619.
    for (int y = 720 - 200; y < 720 - 100; ++y)
      for (int x = 100; x < 500; ++x) {
        auto p = render_test::PixelAt(shot, x, y);
        // The largest red plus green finds a pixel well inside a stroke rather than a blended
        // edge, and works for both the red and the green label.
        if (p.r + p.g > best.r + best.g) best = p;
      }
    return best;
  };
  auto shot = Shoot();
  auto p = reddest(*shot);
  EXPECT_GT(p.r, 200);
  EXPECT_LT(p.g, 30);
  EXPECT_EQ(render_test::PixelAt(*shot, 600, 600).r, 0);  // nothing outside its box
  label.SetColor({0, 1, 0, 1});
  shot = Shoot("green.png");
  p = reddest(*shot);
  EXPECT_GT(p.g, 200);
  EXPECT_LT(p.r, 30);
  // Two frames in two colours used one glyph picture, so the colour is applied when drawing.
  EXPECT_EQ(label.rasterizeCount(), 1);
  Renderer::RemoveOverlay(id);
}

}  // namespace
