// One sheet reader, two ways of cutting: built-in sheets by their manifest pivots and trim,
// mod and editor sheets by the mods' rule (upright, pivot at the middle of the bottom edge,
// 100 pixels per unit, trim fields read but not used).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "anim_test_support.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/anim/sprite_sheet_xml.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "render_test_util.h"

using namespace engine;
using render_test::Near;
using render_test::PixelAt;
using render_test::Rgba;

namespace {

TEST(SheetReader, AbsentAttributesReadAsZeroOrNoneAndNamesAreCaseSensitive) {
  const SpriteSheetXml xml = SpriteSheetXml::Parse(R"(<TextureAtlas>
      <SubTexture/>
      <SubTexture name="b" X="5" Width="6" width="7" frameWidth="+9" y=" 3 "/>
      <subtexture name="ignored" x="1" y="1" width="1" height="1"/>
      <SubTexture name="" x="4.00" unknown="x"/>
    </TextureAtlas>)");
  EXPECT_EQ(xml.imagePath, std::nullopt) << "an absent string is none, not empty";
  ASSERT_EQ(xml.frames.size(), 3u) << "<subtexture> is not a SubTexture";
  const SpriteSheetXmlFrame& bare = xml.frames[0];
  EXPECT_EQ(bare.name, std::nullopt);
  EXPECT_EQ(bare.given, 0);
  EXPECT_EQ(std::vector<int>({bare.x, bare.y, bare.width, bare.height, bare.frameX, bare.frameY, bare.frameWidth,
                              bare.frameHeight}),
            std::vector<int>(8, 0));
  const SpriteSheetXmlFrame& b = xml.frames[1];
  EXPECT_EQ(b.name, "b");
  EXPECT_EQ(b.x, 0) << "\"X\" is not \"x\"";
  EXPECT_EQ(b.width, 7);
  EXPECT_EQ(b.y, 3);
  EXPECT_EQ(b.frameWidth, 9);
  EXPECT_TRUE(b.Has(SpriteSheetXmlFrame::kWidth | SpriteSheetXmlFrame::kY | SpriteSheetXmlFrame::kFrameWidth));
  EXPECT_FALSE(b.HasAny(SpriteSheetXmlFrame::kX | SpriteSheetXmlFrame::kHeight | SpriteSheetXmlFrame::kFrameX));
  EXPECT_EQ(xml.frames[2].name, "") << "an empty name is a name";
  EXPECT_EQ(xml.frames[2].x, 4);

  // The mods' rules take such a file as it is; the built-in rules want names and rectangles.
  const SpriteSheetData mod = SpriteSheet::FromXml(xml, SheetRules::Mod);
  ASSERT_EQ(mod.frames.size(), 3u);
  EXPECT_EQ(mod.frames[1].width, 7);
  EXPECT_EQ(mod.frames[1].frameWidth, 9) << "trim fields are read";
  EXPECT_THROW(SpriteSheet::FromXml(xml, SheetRules::BuiltIn), std::runtime_error);

  struct Bad {
    const char* xml;
    const char* says;
  };
  const Bad bad[] = {
      {"<textureatlas/>", "not <TextureAtlas>"},
      {"<Atlas><TextureAtlas/></Atlas>", "not <TextureAtlas>"},
      {"<TextureAtlas><SubTexture name=\"a\" x=\"0x10\"/></TextureAtlas>", "attribute \"x\""},
      {"<TextureAtlas><SubTexture name=\"a\" y=\"1e3\"/></TextureAtlas>", "attribute \"y\""},
      {"<TextureAtlas><SubTexture x=\"\"/></TextureAtlas>", "SubTexture #1"},
      {"<TextureAtlas><SubTexture name=\"a\" height=\"-2\"/></TextureAtlas>", "negative size"},
      {"<TextureAtlas><SubTexture name=\"a\" width=\"16777217\"/></TextureAtlas>", "attribute \"width\""},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.xml);
    try {
      SpriteSheetXml::Parse(c.xml);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// A 100 by 200 sheet: blue, except the frame at x = 10, y = 20, 30 by 40, whose top half is red
// and bottom half green. Its trim fields would move it if they were used.
class ModCut : public render_test::RenderFixture {
 protected:
  static constexpr const char* kXml = R"(<TextureAtlas imagePath="sheet.png">
      <SubTexture name="f0" x="10" y="20" width="30" height="40" frameX="-7" frameY="-9" frameWidth="60" frameHeight="70"/>
    </TextureAtlas>)";
  static std::shared_ptr<Texture> Sheet() {
    std::vector<std::uint8_t> rgba(100 * 200 * 4);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 100; ++x) {
        std::uint8_t* p = &rgba[(std::size_t(y) * 100 + x) * 4];
        const bool inFrame = x >= 10 && x < 40 && y >= 20 && y < 60;
        p[0] = inFrame && y < 40 ? 255 : 0;
        p[1] = inFrame && y >= 40 ? 255 : 0;
        p[2] = inFrame ? 0 : 255;
        p[3] = 255;
      }
    return std::make_shared<Texture>(100, 200, std::move(rgba), "sheet.png");
  }
};

TEST_F(ModCut, AFrameIsCutUprightWithItsOriginAtTheMiddleOfItsBottomEdge) {
  auto sheet = SpriteSheet::FromData(SpriteSheet::Parse(kXml, SheetRules::Mod), Sheet(), "sheet.xml", SheetRules::Mod);
  const auto sprites = sheet->CutFrames();
  ASSERT_EQ(sprites.size(), 1u);
  const auto& s = sprites[0];
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name(), "f0");
  // Columns 10..39, rows 20..59 from the top: rows 140..179 from the bottom.
  EXPECT_EQ(s->rect(), (Rect{10, 140, 30, 40}));
  EXPECT_FLOAT_EQ(s->pivot().x, 0.5f);
  EXPECT_FLOAT_EQ(s->pivot().y, 0.f);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 100.f);

  // The built-in rules place the pivot on the untrimmed frame instead.
  auto builtIn = SpriteSheet::FromData(SpriteSheet::Parse(kXml), Sheet());
  EXPECT_NE(builtIn->GetSprite(builtIn->frames()[0])->pivot(), s->pivot());

  // Drawn at the world origin (screen centre, 100 pixels a unit): 30 pixels wide centred on
  // it, 40 pixels tall standing on it, red above green.
  MakeCamera({0, 0, 0, 1});
  MakeSprite("frame", s, {0, 0, 0});
  auto shot = Shoot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(PixelAt(*shot, 640, 325), {255, 0, 0, 255})) << "top half, upright";
  EXPECT_TRUE(Near(PixelAt(*shot, 640, 355), {0, 255, 0, 255})) << "bottom half, just above the origin";
  EXPECT_TRUE(Near(PixelAt(*shot, 626, 355), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(PixelAt(*shot, 653, 322), {255, 0, 0, 255}));
  for (auto [x, y] : {std::pair{640, 364}, {640, 316}, {622, 340}, {657, 340}})
    EXPECT_TRUE(Near(PixelAt(*shot, x, y), {0, 0, 0, 255})) << x << ", " << y << ": nothing outside the frame";
}

// A 40 by 30 frame whose picture (four coloured quarters, so that a turn or a mirror shows)
// fills columns 5..29 and rows 3..22 from the top, clear around it. The whole sheet stores the
// frame as it is; the trimmed one stores only the picture, at (2, 1) of a 30 by 24 image, with
// frameX = -5, frameY = -3, frameWidth = 40, frameHeight = 30, as the art generator writes it.
class TrimmedCut : public render_test::RenderFixture {
 protected:
  static constexpr int kLeft = 5, kTop = 3, kW = 25, kH = 20;
  static void Paint(std::vector<std::uint8_t>& rgba, int width, int atX, int atY) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        std::uint8_t* p = &rgba[(std::size_t(atY + y) * width + atX + x) * 4];
        const bool right = x >= 10, low = y >= 8;
        p[0] = right ? 255 : 0;
        p[1] = low ? 255 : 0;
        p[2] = right == low ? 255 : 0;
        p[3] = 255;
      }
  }
  static std::shared_ptr<SpriteSheet> Whole() {
    std::vector<std::uint8_t> rgba(40 * 30 * 4, 0);
    Paint(rgba, 40, kLeft, kTop);
    return SpriteSheet::FromData(
        SpriteSheet::Parse(R"(<TextureAtlas><SubTexture name="f0" x="0" y="0" width="40" height="30"/></TextureAtlas>)"),
        std::make_shared<Texture>(40, 30, std::move(rgba), "whole.png"));
  }
  static std::shared_ptr<SpriteSheet> Trimmed() {
    std::vector<std::uint8_t> rgba(30 * 24 * 4, 0);
    Paint(rgba, 30, 2, 1);
    return SpriteSheet::FromData(SpriteSheet::Parse(R"(<TextureAtlas>
        <SubTexture name="f0" x="2" y="1" width="25" height="20" frameX="-5" frameY="-3" frameWidth="40" frameHeight="30"/>
      </TextureAtlas>)"),
                                 std::make_shared<Texture>(30, 24, std::move(rgba), "trimmed.png"));
  }
};

// Drawn in the world (any pivot, scale or mirror) and in a UI picture's box, the trimmed frame
// shows exactly the pixels of the whole one, in the same place.
TEST_F(TrimmedCut, DrawsEveryPixelWhereTheWholeFrameDoes) {
  struct Case {
    const char* what;
    Vector2 pivot;
    float scale;
    bool flipX, flipY, ui, preserveAspect;
  };
  const Case cases[] = {
      {"world, middle of the bottom edge", {0.5f, 0.f}, 1, false, false, false, false},
      {"world, centre, twice as big", {0.5f, 0.5f}, 2, false, false, false, false},
      {"world, corner, mirrored", {0.f, 1.f}, 1, true, false, false, false},
      {"world, turned upside down and mirrored", {0.25f, 0.75f}, 3, true, true, false, false},
      {"UI picture stretched to its box", {0.5f, 0.5f}, 1, false, false, true, false},
      {"UI picture keeping its shape", {0.5f, 0.5f}, 1, false, false, true, true},
  };
  const auto whole = Whole(), trimmed = Trimmed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<Texture> shots[2];
    for (int i = 0; i < 2; ++i) {
      const auto& sheet = i == 0 ? whole : trimmed;
      auto sprite = sheet->GetSprite(sheet->frames()[0], c.pivot);
      ASSERT_TRUE(sprite);
      EXPECT_EQ(sprite->frameSizePixels(), (Vector2{40, 30})) << "the whole frame's size either way";
      MakeCamera({0, 0, 0, 1});
      GameObject* drawn = nullptr;
      if (c.ui) {
        Canvas* canvas = UIFactory::CreateCanvas("Canvas");
        // Whole multiples of the frame (a box of any other size rounds the edges either way).
        Image* image = UIFactory::CreateImage(&canvas->transform(), "Picture", sprite,
                                              c.preserveAspect ? Vector2{200, 90} : Vector2{80, 90});
        image->preserveAspect = c.preserveAspect;
        drawn = &canvas->gameObject();
      } else {
        SpriteRenderer* sr = MakeSprite("frame", sprite, {0.37f, -0.21f});
        sr->transform().SetLocalScale({c.scale, c.scale, 1});
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        drawn = &sr->gameObject();
      }
      shots[i] = Shoot(i == 0 ? "whole.png" : "trimmed.png");
      ASSERT_TRUE(shots[i]);
      Destroy(drawn);
      Destroy(GameObject::Find("Main Camera"));
      h.Step();
    }
    int lit = 0, differ = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) {
        const Rgba a = PixelAt(*shots[0], x, y), b = PixelAt(*shots[1], x, y);
        lit += a.r + a.g + a.b > 0;
        differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
      }
    EXPECT_GT(lit, 400) << "the frame shows";
    EXPECT_EQ(differ, 0) << "pixels that moved";
  }
}

TEST(ModSheets, NameTheirImageAndAreCachedApartFromBuiltInOnes) {
  engine::testing::Harness h;
  animtest::AssetFolder assets;
  assets.WritePng("mod/sheet.png", 8, 4);
  assets.WritePng("mod/bare.png", 8, 4);
  assets.Write("mod/sheet.xml", R"(<TextureAtlas imagePath="sheet.png"><SubTexture name="a0" width="4" height="4"/></TextureAtlas>)");
  assets.Write("mod/bare.xml", R"(<TextureAtlas><SubTexture name="a0" x="0" y="0" width="4" height="4"/></TextureAtlas>)");

  auto mod = SpriteSheet::Load(assets.Path("mod/sheet.xml"), SheetRules::Mod);
  ASSERT_TRUE(mod);
  EXPECT_EQ(mod->rules(), SheetRules::Mod);
  EXPECT_EQ(mod->frames()[0].x, 0) << "absent x reads as 0";
  EXPECT_EQ(SpriteSheet::Load(assets.Path("mod/sheet.xml"), SheetRules::Mod), mod);
  EXPECT_EQ(SpriteSheet::Load(assets.Path("mod/sheet.xml")), nullptr) << "built-in rules want x and y";
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "has no x"));

  EXPECT_TRUE(SpriteSheet::Load(assets.Path("mod/bare.xml"))) << "a built-in sheet's image defaults to its name";
  EXPECT_EQ(SpriteSheet::Load(assets.Path("mod/bare.xml"), SheetRules::Mod), nullptr);
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "names no image"));
}

}  // namespace
